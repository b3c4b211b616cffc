// Paths between the program's byte strings and the wide file API.  The shell
// and the formats keep a path as UTF-8 in a char buffer, so that a name outside
// the ANSI code page (日本語.fon) survives; only the calls that reach the system
// see it as UTF-16.  Record texts never pass through here: they stay bytes.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring WidePath(const char* utf8) {
    std::wstring out;
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (n <= 0) return out;
    out.resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

inline std::string Utf8Path(const wchar_t* wide) {
    std::string out;
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return out;
    out.resize(static_cast<size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}
