// File Open and Save As with the common dialogs.  The file type is the one
// chosen in the dialog's type list (Procomm and Procomm Plus directories share
// the pattern *.DIR); only "All files" tells it from the file, as the command
// line does.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "formats/dos/formats.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "pipeline/convert.h"
#include "platform/frontend.h"
#include "platform/win32/widepath.h"
#include "platform/win32/win32_handles.h"
#include "resources/stringids.h"
#include "shell/shell.h"

namespace {

constexpr DWORD kOpenFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;    // 0x1804
constexpr DWORD kSaveFlags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;  // 0x0806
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
// without one and put in place of the old one when the type changes: the
// design's in capitals, a list's first one as the list's own programs write it.
const wchar_t* SaveExtension(DWORD type) {
    static const std::vector<std::wstring> extensions = [] {
        std::vector<std::wstring> out;
        for (const dialmorph::TypeInfo* t : SaveDialogTypes()) {
            std::string first(t->extensions.substr(0, t->extensions.find(';')));
            if (t->family == dialmorph::Family::Dos)
                for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            out.push_back(WidePath(first.c_str()));
        }
        return out;
    }();
    if (type < 1 || type > extensions.size()) return L"DIR";
    return extensions[type - 1].c_str();
}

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

// Neither the contents nor the name tell the type: say so, naming the file.
void TellTypeUnknown(HWND owner, const char* path) {
    char format[256], text[sizeof fileName + 256];
    LoadText(IDS_TYPE_UNKNOWN, format, sizeof format);
    std::snprintf(text, sizeof text, format, path);
    char caption[64];
    LoadText(IDS_APP_TITLE, caption, sizeof caption);
    std::wstring wideText = WidePath(text), wideCaption = WidePath(caption);
    MessageBoxW(owner, wideText.c_str(), wideCaption.c_str(), MB_ICONEXCLAMATION | MB_OK);
}

// A file the system will not open is refused here, in the reader's words
// ("Unable to open file") and under its caption, but naming the file and the
// system's reason, which the reader's own message cannot.  False when refused.
bool CanOpen(HWND owner, uint32_t type) {
    static const int kCaptions[] = {IDS_READ_PROCOMM, IDS_READ_PROCOMM_PLUS, IDS_READ_TELIX, IDS_READ_TEXT};
    if (type < 1 || type > AllFilesIndex()) return true;  // the switch below tells the user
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
    LoadText(type <= 4 ? kCaptions[type - 1] : IDS_READ_LIST, caption, sizeof caption);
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
    ForgetOpenedList();
    ListReset(entryTable.entryList);
    // The new directory starts at its first column, not where the last was scrolled.
    if (entryTable.entryList) SendMessageA(AsHwnd(entryTable.entryList), WM_HSCROLL, SB_LEFT, 0);
    ReleaseTable();
    PaintStatus(0);
    if (!CanOpen(owner, shellState.filterIndex)) {
        UpdateTitle(nullptr);
        return;
    }

    if (shellState.filterIndex == AllFilesIndex()) {
        // The type told from the file, and offered the next time.
        shellState.filterIndex = DetectFileType(fileName);
        if (shellState.filterIndex == 0) {
            shellState.filterIndex = AllFilesIndex();
            TellTypeUnknown(owner, fileName);
            UpdateTitle(nullptr);
            return;
        }
    }

    switch (shellState.filterIndex) {
    case 1: ReadProcommFile(ToWindowRef(owner)); break;
    case 2: ReadProcommPlusFile(ToWindowRef(owner)); break;
    case 3: ReadTelixFile(ToWindowRef(owner)); break;
    case 4: ReadTextFile(ToWindowRef(owner)); break;
    default:
        if (shellState.filterIndex > OpenDialogTypes().size()) {
            UnexpectedType(owner);
            return;
        }
        ReadListFile(owner, *OpenDialogTypes()[shellState.filterIndex - 1]);
        break;
    }
    // A failed read leaves no directory, and the window then names no file.
    const bool opened = entryTable.entryBlock != 0;
    UpdateTitle(opened ? fileName : nullptr);
    if (opened) RememberRecentFile(fileName, shellState.filterIndex);
}

}  // namespace

uint32_t DetectFileType(const char* path) {
    const std::wstring wide = WidePath(path);
    HANDLE h =
        CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    LARGE_INTEGER size = {};
    std::string bytes;
    bool read = GetFileSizeEx(h, &size) && size.QuadPart < (int64_t{1} << 31);
    if (read) bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    for (size_t done = 0; read && done < bytes.size(); done += got) {
        read = ReadFile(h, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr);
        if (read && got == 0) bytes.resize(done);
    }
    CloseHandle(h);
    if (!read) return 0;
    return OpenIndexOf(dialmorph::DetectType(bytes, path));
}

bool OpenPath(HWND owner, const char* path, uint32_t type) {
    if (std::strlen(path) >= sizeof fileName) return false;
    if (type == 0) type = DetectFileType(path);
    if (type == 0) {
        // What is open stays as it is.
        TellTypeUnknown(owner, path);
        return false;
    }
    std::memmove(fileName, path, std::strlen(path) + 1);
    ReadChosenFile(owner, type);
    return entryTable.entryBlock != 0;
}

void FileOpen(HWND owner) {
    fileName[0] = '\0';
    PrepareDialog(owner, OpenFilterText(), kOpenFlags, "");
    if (!GetOpenFileNameW(&shellState.fileDialog) || !TakeChosenName()) return;
    ReadChosenFile(owner, shellState.fileDialog.nFilterIndex);
}

void FileSaveAs(HWND owner) {
    // The Open dialog's index names the type; Save As lists fewer.  After a
    // text import, or a list no writer makes, the index names a type Save As
    // does not list; Telix keeps the most fields.  The dialog is offered
    // Telix, and the file's name with the Telix extension: proposing the
    // list's own name would let one "Replace?" overwrite the list with a
    // binary directory.  A cancelled dialog leaves both as they were, so the
    // next Open offers the type it read.
    const auto& saveTypes = SaveDialogTypes();
    const dialmorph::TypeInfo* last = shellState.filterIndex >= 1 && shellState.filterIndex <= OpenDialogTypes().size()
                                          ? OpenDialogTypes()[shellState.filterIndex - 1]
                                          : nullptr;
    const auto offered = std::find(saveTypes.begin(), saveTypes.end(), last);
    char proposal[sizeof fileName];
    const bool afterImport = offered == saveTypes.end();
    if (afterImport)
        WithExtension(fileName, ".FON", proposal, sizeof proposal);
    else
        std::memcpy(proposal, fileName, sizeof proposal);
    PrepareDialog(owner, SaveFilterText(), kSaveFlags | OFN_EXPLORER | OFN_ENABLEHOOK, proposal);
    shellState.fileDialog.nFilterIndex = afterImport ? kTelixType : static_cast<DWORD>(offered - saveTypes.begin()) + 1;
    // A name typed without an extension gets the chosen type's.
    shellState.fileDialog.lpstrDefExt = SaveExtension(shellState.fileDialog.nFilterIndex);
    shellState.fileDialog.lpfnHook = SaveHook;
    if (!GetSaveFileNameW(&shellState.fileDialog) || !TakeChosenName()) return;
    const DWORD chosen = shellState.fileDialog.nFilterIndex;
    if (chosen < 1 || chosen > saveTypes.size()) {
        UnexpectedType(owner);
        return;
    }
    const dialmorph::TypeInfo& to = *saveTypes[chosen - 1];
    shellState.filterIndex = OpenIndexOf(&to);

    const uint32_t savesBefore = CompletedSaves();
    // Addresses too long for the phone field may go to a DOSBox phone book;
    // otherwise the design's writers save as they always did.
    const int withBook = to.family == dialmorph::Family::Dos ? SaveDirectoryWithPhoneBook(owner, to) : 0;
    if (withBook < 0) return;
    if (withBook == 0) {
        switch (chosen) {
        case 1: WriteProcommFile(ToWindowRef(owner)); break;
        case 2: WriteProcommPlusFile(ToWindowRef(owner)); break;
        case 3: WriteTelixFile(ToWindowRef(owner)); break;
        default: WriteListFile(owner, to); break;
        }
    }
    // Only a save that reached the disk names the window and the recent files.
    if (CompletedSaves() != savesBefore) {
        UpdateTitle(fileName);
        RememberRecentFile(fileName, shellState.filterIndex);
    }
}
