// What the program keeps between runs, in the user's profile (the registry
// under HKEY_CURRENT_USER, never beside the program, which may sit in a folder
// the user cannot write): the window's place and size, the view, the code
// page, whether passwords show, and the last four files.  The title bar and the
// File menu's recent files live here too, as they follow the same events.
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/win32/widepath.h"
#include "resources/resource.h"
#include "shell/shell.h"

namespace {

constexpr wchar_t kPlacement[] = L"WindowPlacement";
constexpr wchar_t kLongView[] = L"LongView";
constexpr wchar_t kCodePage[] = L"CodePage";
constexpr wchar_t kShowPasswords[] = L"ShowPasswords";

std::wstring RecentName(size_t k) { return L"Recent" + std::to_wstring(k + 1); }
std::wstring RecentTypeName(size_t k) { return L"RecentType" + std::to_wstring(k + 1); }

// True only when the query succeeds and the stored value is a REG_DWORD, so callers use *value
// only on true; a value of another type counts as absent.
bool ReadDword(HKEY key, const wchar_t* name, DWORD* value) {
    DWORD size = sizeof *value, type = 0;
    return RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
           type == REG_DWORD;
}

// Write failures are ignored: a setting that cannot be kept is simply not kept.
void WriteDword(HKEY key, const wchar_t* name, DWORD value) {
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// The size passed is one wchar_t short of the buffer, so the last character stays zero and the
// text is terminated even when the stored string is not. A value too long for the buffer fails the
// query and reads as absent, as does an empty string.
bool ReadText(HKEY key, const wchar_t* name, std::wstring* text) {
    wchar_t buf[MAX_PATH * 2] = {};
    DWORD size = sizeof buf - sizeof(wchar_t), type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    *text = buf;
    return !text->empty();
}

// The File menu is the menu bar's first submenu; it is null before the main window exists or when
// the window has no menu.
HMENU FileMenu() {
    HMENU bar = shellState.mainWindow ? GetMenu(shellState.mainWindow) : nullptr;
    return bar ? GetSubMenu(bar, 0) : nullptr;
}

// A menu item shows "&" as the mnemonic mark: a name's own "&" is doubled.
std::wstring MenuText(size_t k, const std::string& path) {
    // For k 0 and the path "A&B.FON" this gives "&1 A&&B.FON": the digit is the mnemonic and the
    // name shows its "&" as written.
    std::wstring text = L"&" + std::to_wstring(k + 1) + L" ";
    for (wchar_t c : WidePath(path.c_str())) {
        if (c == L'&') text += L'&';
        text += c;
    }
    return text;
}

}  // namespace

void LoadSettings(WINDOWPLACEMENT* placement) {
    // Set first so that every early return reports no kept placement.
    placement->length = 0;
    if (shellState.settingsKey.empty()) return;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, shellState.settingsKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    DWORD value;
    // Any number other than 1252 reads as code page 437.
    if (ReadDword(key, kCodePage, &value)) shellState.codePage = value == 1252 ? CodePage::Cp1252 : CodePage::Cp437;
    if (ReadDword(key, kShowPasswords, &value)) shellState.showPasswords = value != 0;
    if (ReadDword(key, kLongView, &value)) shellState.longView = value != 0;
    // A slot that lacks its path or its type is skipped, and the later slots move up: with only
    // Recent2 present, it becomes the first recent file.
    shellState.recentFiles.clear();
    for (size_t k = 0; k < kRecentFiles; ++k) {
        std::wstring path;
        DWORD type = 0;
        if (ReadText(key, RecentName(k).c_str(), &path) && ReadDword(key, RecentTypeName(k).c_str(), &type))
            shellState.recentFiles.push_back({Utf8Path(path.c_str()), type});
    }
    WINDOWPLACEMENT kept = {};
    DWORD size = sizeof kept, type = 0;
    // The placement is taken only when it is binary, exactly the size of the struct, and its own
    // length field agrees; otherwise length stays 0.
    if (RegQueryValueExW(key, kPlacement, nullptr, &type, reinterpret_cast<BYTE*>(&kept), &size) == ERROR_SUCCESS &&
        type == REG_BINARY && size == sizeof kept && kept.length == sizeof kept)
        *placement = kept;
    RegCloseKey(key);
}

void SaveSettings() {
    if (shellState.settingsKey.empty()) return;
    HKEY key;
    // Creating the key, not just opening it, lets the first save on a new profile succeed.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, shellState.settingsKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    WriteDword(key, kCodePage, shellState.codePage == CodePage::Cp1252 ? 1252 : 437);
    WriteDword(key, kShowPasswords, shellState.showPasswords ? 1 : 0);
    WriteDword(key, kLongView, shellState.longView ? 1 : 0);
    // Slots past the current list are deleted, so a shorter list leaves no stale values for the
    // next LoadSettings.
    for (size_t k = 0; k < kRecentFiles; ++k) {
        if (k < shellState.recentFiles.size()) {
            std::wstring path = WidePath(shellState.recentFiles[k].path.c_str());
            // The byte count includes the terminating null.
            RegSetValueExW(key, RecentName(k).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                           static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
            WriteDword(key, RecentTypeName(k).c_str(), shellState.recentFiles[k].type);
        } else {
            RegDeleteValueW(key, RecentName(k).c_str());
            RegDeleteValueW(key, RecentTypeName(k).c_str());
        }
    }
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    // The placement is written only while the window exists and reports it; otherwise the value
    // kept before stays.
    if (shellState.mainWindow && GetWindowPlacement(shellState.mainWindow, &placement))
        RegSetValueExW(key, kPlacement, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&placement), sizeof placement);
    RegCloseKey(key);
}

void RememberRecentFile(const char* path, uint32_t type) {
    auto& recent = shellState.recentFiles;
    const std::wstring wide = WidePath(path);
    // The comparison ignores case, so a file opened again under another spelling moves to the
    // front instead of appearing twice. With four kept, [A,B,C,D] and C give [C,A,B,D]; a new E
    // gives [E,A,B,C].
    for (size_t k = 0; k < recent.size(); ++k) {
        if (lstrcmpiW(WidePath(recent[k].path.c_str()).c_str(), wide.c_str()) == 0) {
            recent.erase(recent.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    }
    recent.insert(recent.begin(), RecentFile{path, type});
    if (recent.size() > kRecentFiles) recent.resize(kRecentFiles);
    ShowRecentFiles();
    // Kept at once: a second copy of the program started now offers it too.
    SaveSettings();
}

// The recent files stand between the Save As group and Exit, followed by a
// separator of their own; with none, the menu is as the resource has it.
void ShowRecentFiles() {
    HMENU menu = FileMenu();
    if (!menu) return;
    // The old items go first, so calling this again after each change rebuilds the list rather
    // than adding to it.
    for (UINT id = IDM_RECENT_FIRST; id < IDM_RECENT_FIRST + kRecentFiles; ++id) DeleteMenu(menu, id, MF_BYCOMMAND);
    DeleteMenu(menu, IDM_RECENT_SEPARATOR, MF_BYCOMMAND);
    if (shellState.recentFiles.empty()) return;
    int exitAt = -1;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (GetMenuItemID(menu, i) == IDM_EXIT) exitAt = i;
    // With no Exit item in the menu, no recent files are shown.
    if (exitAt < 0) return;
    UINT at = static_cast<UINT>(exitAt);
    for (size_t k = 0; k < shellState.recentFiles.size(); ++k) {
        std::wstring text = MenuText(k, shellState.recentFiles[k].path);
        // Inserting at Exit's position pushes Exit down; the ids IDM_RECENT_FIRST + k are the ones
        // the main window's commands open.
        InsertMenuW(menu, at++, MF_BYPOSITION | MF_STRING, IDM_RECENT_FIRST + k, text.c_str());
    }
    InsertMenuW(menu, at, MF_BYPOSITION | MF_SEPARATOR, IDM_RECENT_SEPARATOR, nullptr);
}

void UpdateTitle(const char* path) {
    if (!shellState.mainWindow) return;
    char app[64];
    LoadText(IDS_APP_TITLE, app, sizeof app);
    std::wstring title = WidePath(app);
    if (path && *path) {
        std::wstring wide = WidePath(path);
        // The name is the part after the last backslash, slash or colon: "C:\dir\TELIX.FON" gives
        // "TELIX.FON - " followed by the program's title.
        size_t slash = wide.find_last_of(L"\\/:");
        title = wide.substr(slash == std::wstring::npos ? 0 : slash + 1) + L" - " + title;
    }
    SetWindowTextW(shellState.mainWindow, title.c_str());
}
