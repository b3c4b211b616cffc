// File Open and Save As with the common dialogs.  The file type is always the
// one chosen in the dialog's type list, never guessed from the name or the
// contents: Procomm and Procomm Plus directories share the pattern *.DIR.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "formats/dos/formats.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "platform/frontend.h"
#include "platform/win32/widepath.h"
#include "platform/win32/win32_handles.h"
#include "resources/stringids.h"
#include "shell/shell.h"

namespace {

constexpr wchar_t kOpenFilters[] =
    L"Procomm (*.DIR)\0*.DIR\0"
    L"Procomm Plus (*.DIR)\0*.DIR\0"
    L"Telix (*.FON)\0*.FON\0"
    L"Text (*.TXT)\0*.TXT\0";
constexpr wchar_t kSaveFilters[] =
    L"Procomm (*.DIR)\0*.DIR\0"
    L"Procomm Plus (*.DIR)\0*.DIR\0"
    L"Telix (*.FON)\0*.FON\0";

constexpr DWORD kOpenFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;    // 0x1804
constexpr DWORD kSaveFlags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;  // 0x0806
constexpr DWORD kSaveTypes = 3;
constexpr DWORD kTelixType = 3;

// The dialogs are the wide ones, so that any file name can be chosen; fileName
// keeps the choice as UTF-8, which the file calls of the platform take.
void PrepareDialog(HWND owner, const wchar_t* filters, DWORD flags, const char* proposal) {
    shellState.fileDialog = {};
    shellState.fileDialog.lStructSize = sizeof shellState.fileDialog;
    shellState.fileDialog.hwndOwner = owner;
    shellState.fileDialog.lpstrFilter = filters;
    shellState.fileDialog.nFilterIndex = shellState.filterIndex;
    lstrcpynW(shellState.dialogFile, WidePath(proposal).c_str(), MAX_PATH);
    shellState.fileDialog.lpstrFile = shellState.dialogFile;
    shellState.fileDialog.nMaxFile = MAX_PATH;
    shellState.fileDialog.Flags = flags;
}

// The chosen name into fileName; false when its UTF-8 does not fit.
bool TakeChosenName() {
    std::string chosen = Utf8Path(shellState.dialogFile);
    if (chosen.empty() || chosen.size() >= sizeof fileName) return false;
    std::memcpy(fileName, chosen.c_str(), chosen.size() + 1);
    return true;
}

// `path` with its extension (if any) replaced by `extension`, cut to fit.
void WithExtension(const char* path, const char* extension, char* out, size_t size) {
    std::string name = path;
    size_t base = name.find_last_of("\\/:");
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && (base == std::string::npos || dot > base)) name.resize(dot);
    if (!name.empty()) name += extension;
    std::snprintf(out, size, "%s", name.c_str());
}

// A type index outside the lists cannot be handled: say so and end the program.
void UnexpectedType(HWND owner) {
    LoadText(IDS_UNEXPECTED_FILTER, messageText, sizeof messageText);
    ShowMessage(ToWindowRef(owner), IDS_UNEXPECTED_FILTER, messageText, nullptr, kMbIconExclamation);
    PostMessageA(owner, WM_CLOSE, 0, 0);
}

// The extension of each Save As type, offered when the user types a name
// without one and put in place of the old one when the type changes.
const wchar_t* SaveExtension(DWORD type) { return type == kTelixType ? L"FON" : L"DIR"; }

// Changing the type in Save As changes the extension of the name shown.
UINT_PTR CALLBACK SaveHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY) return 0;
    auto* note = reinterpret_cast<OFNOTIFYW*>(lParam);
    if (note->hdr.code != CDN_TYPECHANGE) return 0;
    HWND dialog = GetParent(child);
    wchar_t typed[MAX_PATH] = {};
    if (SendMessageW(dialog, CDM_GETSPEC, MAX_PATH, reinterpret_cast<LPARAM>(typed)) <= 1) return 0;
    std::wstring name = typed;
    size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos) name.resize(dot);
    name += L".";
    name += SaveExtension(note->lpOFN->nFilterIndex);
    // The dialog takes the new extension as the one to add, too.
    SendMessageW(dialog, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(SaveExtension(note->lpOFN->nFilterIndex)));
    // The name box is cmb13 in the dialogs since Windows 2000, edt1 before.
    SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(name.c_str()));
    return 0;
}

// A file the system will not open is refused here, in the reader's words
// ("Unable to open file") and under its caption, but naming the file and the
// system's reason, which the reader's own message cannot.  False when refused.
bool CanOpen(HWND owner, uint32_t type) {
    static const int kCaptions[] = {IDS_READ_PROCOMM, IDS_READ_PROCOMM_PLUS, IDS_READ_TELIX, IDS_READ_TEXT};
    if (type < 1 || type > 4) return true;  // the switch below tells the user
    const std::wstring path = WidePath(fileName);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return true;
    }
    const DWORD error = GetLastError();
    wchar_t reason[256] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, reason, 256, nullptr);
    if (!reason[0]) swprintf(reason, 256, L"Error %lu", static_cast<unsigned long>(error));
    char caption[64], text[128];
    LoadText(kCaptions[type - 1], caption, sizeof caption);
    LoadText(IDS_UNABLE_TO_OPEN, text, sizeof text);
    const std::wstring message = WidePath(text) + L"\n" + path + L"\n" + reason;
    MessageBoxW(owner, message.c_str(), WidePath(caption).c_str(), MB_ICONEXCLAMATION | MB_OK);
    return false;
}

// The directory in memory ends here, whatever the reader makes of the file
// named by fileName; then the reader of type `type` (1-based, as the Open
// dialog lists them) loads it.
void ReadChosenFile(HWND owner, uint32_t type) {
    shellState.filterIndex = type;
    ListReset(entryTable.entryList);
    // The new directory starts at its first column, not where the last was scrolled.
    if (entryTable.entryList) SendMessageA(AsHwnd(entryTable.entryList), WM_HSCROLL, SB_LEFT, 0);
    ReleaseTable();
    PaintStatus(0);
    if (!CanOpen(owner, shellState.filterIndex)) {
        UpdateTitle(nullptr);
        return;
    }

    switch (shellState.filterIndex) {
    case 1: ReadProcommFile(ToWindowRef(owner)); break;
    case 2: ReadProcommPlusFile(ToWindowRef(owner)); break;
    case 3: ReadTelixFile(ToWindowRef(owner)); break;
    case 4: ReadTextFile(ToWindowRef(owner)); break;
    default: UnexpectedType(owner); return;
    }
    // A failed read leaves no directory, and the window then names no file.
    const bool opened = entryTable.entryBlock != 0;
    UpdateTitle(opened ? fileName : nullptr);
    if (opened) RememberRecentFile(fileName, shellState.filterIndex);
}

bool EndsWithNoCase(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && lstrcmpiA(s.c_str() + s.size() - n, tail) == 0;
}

}  // namespace

uint32_t DetectFileType(const char* path) {
    const std::wstring wide = WidePath(path);
    HANDLE h =
        CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    unsigned char head[4] = {};
    DWORD got = 0;
    LARGE_INTEGER size = {};
    const bool read = ReadFile(h, head, sizeof head, &got, nullptr) && GetFileSizeEx(h, &size);
    CloseHandle(h);
    if (!read) return 0;
    // The order of the command line: a Telix signature, a text list by its
    // name, then the two Procomm sizes.
    static const unsigned char kTelix[4] = {0x1A, 0x29, 0x2B, 0x2E};
    if (got == 4 && std::memcmp(head, kTelix, 4) == 0) return 3;
    if (EndsWithNoCase(path, ".txt")) return 4;
    if (size.QuadPart == 6150) return 1;
    if (size.QuadPart == 15050) return 2;
    return 0;
}

bool OpenPath(HWND owner, const char* path, uint32_t type) {
    if (std::strlen(path) >= sizeof fileName) return false;
    if (type == 0) type = DetectFileType(path);
    if (type == 0) {
        // Neither the contents nor the name tell the type: say so, naming the
        // file, and leave what is open as it is.
        char format[256], text[sizeof fileName + 256];
        LoadText(IDS_TYPE_UNKNOWN, format, sizeof format);
        std::snprintf(text, sizeof text, format, path);
        char caption[64];
        LoadText(IDS_APP_TITLE, caption, sizeof caption);
        std::wstring wideText = WidePath(text), wideCaption = WidePath(caption);
        MessageBoxW(owner, wideText.c_str(), wideCaption.c_str(), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    std::memmove(fileName, path, std::strlen(path) + 1);
    ReadChosenFile(owner, type);
    return entryTable.entryBlock != 0;
}

void FileOpen(HWND owner) {
    fileName[0] = '\0';
    PrepareDialog(owner, kOpenFilters, kOpenFlags, "");
    if (!GetOpenFileNameW(&shellState.fileDialog) || !TakeChosenName()) return;
    ReadChosenFile(owner, shellState.fileDialog.nFilterIndex);
}

void FileSaveAs(HWND owner) {
    // After a text import the index names the Text type, which Save As does not
    // list; Telix keeps the most fields.  The dialog is offered Telix, and the
    // list's name with the Telix extension: proposing the text file's own name
    // would let one "Replace?" overwrite the list with a binary directory.  A
    // cancelled dialog leaves both as they were, so the next Open offers Text.
    char proposal[sizeof fileName];
    const bool afterImport = shellState.filterIndex > kSaveTypes;
    if (afterImport)
        WithExtension(fileName, ".FON", proposal, sizeof proposal);
    else
        std::memcpy(proposal, fileName, sizeof proposal);
    PrepareDialog(owner, kSaveFilters, kSaveFlags | OFN_EXPLORER | OFN_ENABLEHOOK, proposal);
    if (afterImport) shellState.fileDialog.nFilterIndex = kTelixType;
    // A name typed without an extension gets the chosen type's.
    shellState.fileDialog.lpstrDefExt = SaveExtension(shellState.fileDialog.nFilterIndex);
    shellState.fileDialog.lpfnHook = SaveHook;
    if (!GetSaveFileNameW(&shellState.fileDialog) || !TakeChosenName()) return;
    shellState.filterIndex = shellState.fileDialog.nFilterIndex;

    const uint32_t savesBefore = CompletedSaves();
    switch (shellState.filterIndex) {
    case 1: WriteProcommFile(ToWindowRef(owner)); break;
    case 2: WriteProcommPlusFile(ToWindowRef(owner)); break;
    case 3: WriteTelixFile(ToWindowRef(owner)); break;
    default: UnexpectedType(owner); return;
    }
    // Only a save that reached the disk names the window and the recent files.
    if (CompletedSaves() != savesBefore) {
        UpdateTitle(fileName);
        RememberRecentFile(fileName, shellState.filterIndex);
    }
}
