// Help pages, shown in the user's browser.  The old help file's requests map to
// HTML pages kept in a "help" folder next to the executable.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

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

void ShowHelpPage(const char* page) {
    char path[MAX_PATH + 64];
    bool found = HelpPagePath(page, path, sizeof path) && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
    // The old help engine told the user itself when its file was missing; the
    // browser would not, so say it here.
    if (found && reinterpret_cast<INT_PTR>(ShellExecuteA(mainWindow, "open", path, nullptr, nullptr,
                                                         SW_SHOWNORMAL)) > 32)
        return;
    char caption[50];
    char text[256];
    LoadText(IDS_APP_TITLE, caption, sizeof caption);
    LoadText(IDS_HELP_MISSING, text, sizeof text);
    ShowMessage(ToWindowRef(mainWindow), IDS_HELP_MISSING, text, caption, kMbIconExclamation);
}

void ShowHelpContext(int context) {
    switch (context) {
    case kHelpContextEntryData: ShowHelpPage(kHelpEntryData); break;
    case kHelpContextFieldDef: ShowHelpPage(kHelpFieldDef); break;
    default: ShowHelpPage(kHelpContents); break;
    }
}
