// File Open and Save As with the common dialogs.  The file type is always the
// one chosen in the dialog's type list, never guessed from the name or the
// contents: Procomm and Procomm Plus directories share the pattern *.DIR.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "formats/dos/formats.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "platform/frontend.h"
#include "platform/win32/win32_handles.h"
#include "resources/stringids.h"
#include "shell/shell.h"

// The type chosen last in either dialog (1-based), offered first the next time.
uint32_t filterIndex;

namespace {

constexpr char kOpenFilters[] =
    "Procomm (*.DIR)\0*.DIR\0"
    "Procomm Plus (*.DIR)\0*.DIR\0"
    "Telix (*.FON)\0*.FON\0"
    "Text (*.TXT)\0*.TXT\0";
constexpr char kSaveFilters[] =
    "Procomm (*.DIR)\0*.DIR\0"
    "Procomm Plus (*.DIR)\0*.DIR\0"
    "Telix (*.FON)\0*.FON\0";

constexpr DWORD kOpenFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;    // 0x1804
constexpr DWORD kSaveFlags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;  // 0x0806
constexpr DWORD kSaveTypes = 3;
constexpr DWORD kTelixType = 3;

// One request record for both dialogs, kept for the whole run.
OPENFILENAMEA fileDialog;

void PrepareDialog(HWND owner, const char* filters, DWORD flags) {
    fileDialog = {};
    fileDialog.lStructSize = sizeof fileDialog;
    fileDialog.hwndOwner = owner;
    fileDialog.lpstrFilter = filters;
    fileDialog.nFilterIndex = filterIndex;
    fileDialog.lpstrFile = fileName;
    fileDialog.nMaxFile = sizeof fileName;
    fileDialog.Flags = flags;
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
    PrepareDialog(owner, kOpenFilters, kOpenFlags);
    if (!GetOpenFileNameA(&fileDialog)) return;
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
    PrepareDialog(owner, kSaveFilters, kSaveFlags);
    // After a text import the index names the Text type, which Save As does not
    // list; Telix keeps the most fields.  The dialog is offered Telix, and the
    // list's name with the Telix extension: proposing the text file's own name
    // would let one "Replace?" overwrite the list with a binary directory.  A
    // cancelled dialog leaves both as they were, so the next Open offers Text.
    char proposal[sizeof fileName];
    const bool afterImport = filterIndex > kSaveTypes;
    if (afterImport) {
        fileDialog.nFilterIndex = kTelixType;
        WithExtension(fileName, ".FON", proposal, sizeof proposal);
        fileDialog.lpstrFile = proposal;
    }
    if (!GetSaveFileNameA(&fileDialog)) return;
    if (afterImport) std::memcpy(fileName, proposal, sizeof fileName);
    filterIndex = fileDialog.nFilterIndex;

    switch (filterIndex) {
    case 1: WriteProcommFile(ToWindowRef(owner)); break;
    case 2: WriteProcommPlusFile(ToWindowRef(owner)); break;
    case 3: WriteTelixFile(ToWindowRef(owner)); break;
    default: UnexpectedType(owner); break;
    }
}
