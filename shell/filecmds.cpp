// File Open and Save As with the common dialogs.  The file type is always the
// one chosen in the dialog's type list, never guessed from the name or the
// contents: Procomm and Procomm Plus directories share the pattern *.DIR.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "formats/formats.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "platform/win32/widepath.h"
#include "platform/win32/win32_handles.h"
#include "resources/stringids.h"
#include "shell/shell.h"

// The type chosen last in either dialog (1-based), offered first the next time.
uint32_t filterIndex;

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

// One request record for both dialogs, kept for the whole run.  The dialogs
// are the wide ones, so that any file name can be chosen; fileName keeps the
// choice as UTF-8, which the file calls of the platform take.
OPENFILENAMEW fileDialog;
wchar_t dialogFile[MAX_PATH];

void PrepareDialog(HWND owner, const wchar_t* filters, DWORD flags, const char* proposal) {
    fileDialog = {};
    fileDialog.lStructSize = sizeof fileDialog;
    fileDialog.hwndOwner = owner;
    fileDialog.lpstrFilter = filters;
    fileDialog.nFilterIndex = filterIndex;
    lstrcpynW(dialogFile, WidePath(proposal).c_str(), MAX_PATH);
    fileDialog.lpstrFile = dialogFile;
    fileDialog.nMaxFile = MAX_PATH;
    fileDialog.Flags = flags;
}

// The chosen name into fileName; false when its UTF-8 does not fit.
bool TakeChosenName() {
    std::string chosen = Utf8Path(dialogFile);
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

}  // namespace

void FileOpen(HWND owner) {
    fileName[0] = '\0';
    PrepareDialog(owner, kOpenFilters, kOpenFlags, "");
    if (!GetOpenFileNameW(&fileDialog) || !TakeChosenName()) return;
    filterIndex = fileDialog.nFilterIndex;

    // The directory in memory ends here, whatever the reader makes of the file.
    ListReset(entryTable.entryList);
    // The new directory starts at its first column, not where the last was scrolled.
    if (entryTable.entryList) SendMessageA(AsHwnd(entryTable.entryList), WM_HSCROLL, SB_LEFT, 0);
    ReleaseTable();
    PaintStatus(0);

    switch (filterIndex) {
    case 1: ReadProcommFile(ToWindowRef(owner)); break;
    case 2: ReadProcommPlusFile(ToWindowRef(owner)); break;
    case 3: ReadTelixFile(ToWindowRef(owner)); break;
    case 4: ReadTextFile(ToWindowRef(owner)); break;
    default: UnexpectedType(owner); break;
    }
}

void FileSaveAs(HWND owner) {
    // After a text import the index names the Text type, which Save As does not
    // list; Telix keeps the most fields.  The dialog is offered Telix, and the
    // list's name with the Telix extension: proposing the text file's own name
    // would let one "Replace?" overwrite the list with a binary directory.  A
    // cancelled dialog leaves both as they were, so the next Open offers Text.
    char proposal[sizeof fileName];
    const bool afterImport = filterIndex > kSaveTypes;
    if (afterImport)
        WithExtension(fileName, ".FON", proposal, sizeof proposal);
    else
        std::memcpy(proposal, fileName, sizeof proposal);
    PrepareDialog(owner, kSaveFilters, kSaveFlags, proposal);
    if (afterImport) fileDialog.nFilterIndex = kTelixType;
    if (!GetSaveFileNameW(&fileDialog) || !TakeChosenName()) return;
    filterIndex = fileDialog.nFilterIndex;

    switch (filterIndex) {
    case 1: WriteProcommFile(ToWindowRef(owner)); break;
    case 2: WriteProcommPlusFile(ToWindowRef(owner)); break;
    case 3: WriteTelixFile(ToWindowRef(owner)); break;
    default: UnexpectedType(owner); break;
    }
}
