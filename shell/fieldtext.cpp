/*
 * Converts a record's code-page bytes to UTF-16 and back, passing through UTF-8 on the way in both
 * directions.
 */
#include "shell/fieldtext.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/widepath.h"

std::wstring FieldToWide(const char* bytes, size_t length, CodePage cp) {
    const void* end = std::memchr(bytes, '\0', length);
    if (end) length = static_cast<size_t>(static_cast<const char*>(end) - bytes);
    return WidePath(DecodeCodePage(bytes, length, cp).c_str());
}

bool WideToField(const std::wstring& text, CodePage cp, std::string& bytes) {
    size_t missing = 0;
    // EncodeCodePage counts the characters with no byte in the code page; bytes is filled even
    // when that count is nonzero.
    bytes = EncodeCodePage(Utf8Path(text.c_str()), cp, &missing);
    return missing == 0;
}
