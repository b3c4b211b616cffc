// Help pages, shown in the user's browser.  The old help file's requests map to
// HTML pages kept in a "help" folder next to the executable.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "model/messages.h"
#include "platform/win32/win32_handles.h"
#include "resources/resource.h"
#include "shell/shell.h"

bool HelpPagePath(const char* page, char* path, size_t size) {
    char exe[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, exe, sizeof exe);
    if (n == 0 || n >= sizeof exe) return false;
    char* slash = std::strrchr(exe, '\\');
    if (slash) *slash = '\0';
    int written = std::snprintf(path, size, "%s\\help\\%s", exe, page);
    return written > 0 && static_cast<size_t>(written) < size;
}

namespace {

// 0 when the page opened in a browser, else the system's reason.
DWORD OpenPage(HWND owner, const char* path) {
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = "open";
    info.lpFile = path;
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExA(&info)) return 0;
    DWORD error = GetLastError();
    if (error != ERROR_NO_ASSOCIATION && reinterpret_cast<INT_PTR>(info.hInstApp) != SE_ERR_NOASSOC)
        return error ? error : ERROR_GEN_FAILURE;
    // A Wine prefix often has no program for .html pages.  Wine's own
    // winebrowser hands a file: URL to the desktop's browser; on Windows it is
    // not there, and the first reason stands.
    std::string url = "file:///";
    for (const char* p = path; *p; ++p) url += *p == '\\' ? '/' : *p;
    info.lpFile = "winebrowser.exe";
    info.lpParameters = url.c_str();
    if (ShellExecuteExA(&info)) return 0;
    return error ? error : ERROR_NO_ASSOCIATION;
}

}  // namespace

void ShowHelpPage(const char* page, HWND owner) {
    // The window that asked (a dialog's Help button) owns the message, so that
    // it stays disabled behind it.
    if (!owner) owner = shellState.mainWindow;
    char path[MAX_PATH + 64];
    bool found = HelpPagePath(page, path, sizeof path) && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
    DWORD error = found ? OpenPage(owner, path) : 0;
    if (found && error == 0) return;
    // The old help engine told the user itself when its file was missing; the
    // browser would not, so say it here, and why when the page is there.
    char caption[50];
    char text[512];
    LoadText(IDS_APP_TITLE, caption, sizeof caption);
    if (!found) {
        LoadText(IDS_HELP_MISSING, text, sizeof text);
    } else {
        char reason[256] = "";
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, reason,
                       sizeof reason, nullptr);
        if (!reason[0]) std::snprintf(reason, sizeof reason, "Error %lu", static_cast<unsigned long>(error));
        int n = LoadText(IDS_HELP_NOT_OPENED, text, sizeof text);
        std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "\n%s\n%s", path, reason);
    }
    ShowMessage(ToWindowRef(owner), found ? IDS_HELP_NOT_OPENED : IDS_HELP_MISSING, text, caption, kMbIconExclamation);
}

void ShowHelpContext(int context, HWND owner) {
    switch (context) {
    case kHelpContextEntryData: ShowHelpPage(kHelpEntryData, owner); break;
    case kHelpContextFieldDef: ShowHelpPage(kHelpFieldDef, owner); break;
    default: ShowHelpPage(kHelpContents, owner); break;
    }
}
