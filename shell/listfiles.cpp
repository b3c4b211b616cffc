// Today's lists in File Open and Save As.  A list becomes the table's records
// the way the command line makes DOS entries of it: converted to Telix, the
// widest DOS type, and read back, with a word on what does not fit.  Saving
// goes the other way through the same conversion, and a DOS directory whose
// addresses outgrow its phone field can take a DOSBox phone book along.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/dos/formats.h"
#include "model/codepage.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "model/wideconvert.h"
#include "pipeline/convert.h"
#include "pipeline/pipeline.h"
#include "platform/frontend.h"
#include "platform/win32/widepath.h"
#include "platform/win32/win32_handles.h"
#include "resources/dialogids.h"
#include "resources/stringids.h"
#include "shell/shell.h"

using dialmorph::Converted;
using dialmorph::ConvertOptions;
using dialmorph::Entries;
using dialmorph::Family;
using dialmorph::TypeInfo;

namespace {

// The design's filters, exactly as they always were; today's lists follow.
constexpr wchar_t kDesignOpenFilters[] =
    L"Procomm (*.DIR)\0*.DIR\0"
    L"Procomm Plus (*.DIR)\0*.DIR\0"
    L"Telix (*.FON)\0*.FON\0"
    L"Text (*.TXT)\0*.TXT\0";
constexpr wchar_t kDesignSaveFilters[] =
    L"Procomm (*.DIR)\0*.DIR\0"
    L"Procomm Plus (*.DIR)\0*.DIR\0"
    L"Telix (*.FON)\0*.FON\0";

// The text comes narrow from the shell's LoadText into a 512-byte buffer and is widened by
// WidePath, so every caption and filter label here goes through the same conversion.
std::wstring LoadWide(int id) {
    char text[512];
    LoadText(id, text, sizeof text);
    return WidePath(text);
}

// The design's types come first and in the design's order, so the type at index i stands behind
// the dialog's filter number i + 1, which OpenIndexOf and AllFilesIndex count on.
std::vector<const TypeInfo*> MakeTypes(bool forSave) {
    std::vector<const TypeInfo*> types = {dialmorph::FindType("procomm"), dialmorph::FindType("procomm-plus"),
                                          dialmorph::FindType("telix")};
    // Text is fourth in the open list only, matching the four open filters against the three save
    // filters that MakeFilters is told to skip.
    if (!forSave) types.push_back(dialmorph::FindType("text"));
    // After the design's types comes each List-family type that can be read (for opening) or
    // written (for saving), in the order dialmorph::Types() gives them.
    for (const TypeInfo& t : dialmorph::Types())
        if (t.family == Family::List && (forSave ? t.CanWrite() : t.CanRead())) types.push_back(&t);
    return types;
}

// "label\0*.ext;*.ext2\0" of each list type after the design's filters.
std::wstring MakeFilters(const wchar_t* design, size_t designLength, const std::vector<const TypeInfo*>& types,
                         size_t designTypes, bool allFiles) {
    // The design's strings are taken without the literal's final terminator, so the first appended
    // label follows straight after the last pattern's NUL.
    std::wstring filters(design, designLength);
    // The first designTypes entries are already described by the design's strings and are skipped
    // here.
    for (size_t i = designTypes; i < types.size(); ++i) {
        filters += WidePath(std::string(types[i]->label).c_str());
        filters += L'\0';
        std::string patterns, extensions(types[i]->extensions);
        // The `<=` lets the part after the last ';' through: for "dat;txt", start 0 finds end 3
        // and gives "*.dat", start 4 finds npos so end becomes 7 and gives ";*.txt", and start 8
        // ends the loop.
        for (size_t start = 0; start <= extensions.size();) {
            size_t end = extensions.find(';', start);
            if (end == std::string::npos) end = extensions.size();
            patterns += (patterns.empty() ? "*." : ";*.") + extensions.substr(start, end - start);
            start = end + 1;
        }
        filters += WidePath(patterns.c_str());
        filters += L'\0';
    }
    // All Files goes last, after every type, which is why its filter number is the open type count
    // plus one.
    if (allFiles) {
        filters += LoadWide(IDS_ALL_FILES);
        filters += L'\0';
        filters += L"*.*";
        filters += L'\0';
    }
    return filters;  // c_str() adds the second NUL that ends the list
}

// Every step's words on one line each, without the command line's hints
// (its options mean nothing in the window) and the type's name before them
// (the dialog names the file).
std::string WindowWords(const std::vector<std::string>& lines, std::string_view typeName) {
    // Command-line phrases that are cut from each line wherever they appear in it.
    static const char* const kHints[] = {" (--report tells what)", " (--report names each)",
                                         "; --phonebook FILE keeps them"};
    std::string text;
    const std::string prefix = std::string(typeName) + ": ";
    for (std::string line : lines) {
        // rfind at position 0 is a starts-with test: only a leading "name: " is removed, not the
        // name elsewhere in the line.
        if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
        for (const char* hint : kHints)
            if (size_t at = line.find(hint); at != std::string::npos) line.erase(at, std::strlen(hint));
        // Each line is put after a newline, so the result begins with one and can follow the
        // caller's headline directly.
        text += "\n" + line;
    }
    return text;
}

// Multiline edit controls break lines only at CR LF, so a CR is put before each LF; the reserve
// guesses one line break per sixteen characters.
std::wstring WithCrLf(const std::string& utf8) {
    std::wstring wide = WidePath(utf8.c_str()), out;
    out.reserve(wide.size() + wide.size() / 16);
    for (wchar_t c : wide) {
        if (c == L'\n') out += L'\r';
        out += c;
    }
    return out;
}

// Handed to the losses dialog as its init parameter; it and the function it points to live on the
// caller's stack, which outlasts the modal dialog.
struct LossDialogData {
    std::wstring text;
    const std::function<std::string()>* details;
};

// lParam is the report text, kept alive by LossDlgProc until DialogBoxParamW returns.
INT_PTR CALLBACK DetailsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowTextW(dialog, LoadWide(IDS_DETAILS_CAPTION).c_str());
        SendDlgItemMessageW(dialog, IDC_LD_TEXT, EM_SETLIMITTEXT, 0, 0);  // as long as the report is
        SetDlgItemTextW(dialog, IDC_LD_TEXT, reinterpret_cast<const wchar_t*>(lParam));
        return TRUE;
    case WM_COMMAND:
        // OK and Cancel both close; every WM_COMMAND is reported as handled.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
        return TRUE;
    default: return FALSE;
    }
}

// The data pointer is kept in DWLP_USER at WM_INITDIALOG because later messages bring no lParam of
// their own.
INT_PTR CALLBACK LossDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, LoadWide(IDS_LOSSES_CAPTION).c_str());
        SetDlgItemTextW(dialog, IDC_LL_TEXT, reinterpret_cast<LossDialogData*>(lParam)->text.c_str());
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_LL_DETAILS) {
            auto* data = reinterpret_cast<LossDialogData*>(GetWindowLongPtrW(dialog, DWLP_USER));
            // The report is made only when asked for: it costs a second conversion.
            const std::wstring report = WithCrLf((*data->details)());
            // The modal call returns only after the details box closes, so report.c_str() stays
            // valid for all of its life.
            DialogBoxParamW(shellState.appInstance, L"List_Details", dialog, DetailsDlgProc,
                            reinterpret_cast<LPARAM>(report.c_str()));
        } else if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return TRUE;
    default: return FALSE;
    }
}

// Reads the whole file named `path`; false when it cannot be read.
bool ReadWholeFile(const char* path, std::string& bytes) {
    // The length comes from seeking to the end and is signed 32-bit, so a negative value is a
    // failure; the position is then put back to the start.
    FileHandle f = FileOpenRead(path);
    if (f == kFileError) return false;
    const int32_t length = FileSeek(f, 0, kSeekEnd);
    bool ok = length >= 0 && FileSeek(f, 0, kSeekSet) == 0;
    if (ok) bytes.resize(static_cast<size_t>(length));
    size_t total = 0;
    // Reads are repeated because one may return fewer bytes than asked; a zero return stops early
    // and keeps what was read as a success, kIoError makes the result false.
    while (ok && total < bytes.size()) {
        const uint32_t n = FileRead(f, bytes.data() + total, static_cast<uint32_t>(bytes.size() - total));
        if (n == kIoError) ok = false;
        if (n == 0 || n == kIoError) break;
        total += n;
    }
    FileClose(f);
    // A file that yields fewer bytes than its length gives just those bytes.
    bytes.resize(total);
    return ok;
}

// The bytes into a new file that replaces `path` only once complete.
FileHandle CreateWritten(const char* path, const std::string& bytes) {
    // Writes go in pieces of at most 2^30 bytes so each count fits the uint32_t the call takes;
    // any short write abandons the file, and the caller must commit or abandon the returned
    // handle.
    FileHandle f = FileCreateReplacing(path);
    if (f == kFileError) return f;
    for (size_t done = 0; done < bytes.size();) {
        const auto chunk = static_cast<uint32_t>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (FileWrite(f, bytes.data() + done, chunk) != chunk) {
            FileAbandon(f);
            return kFileError;
        }
        done += chunk;
    }
    return f;
}

void Tell(HWND owner, int captionId, const std::string& utf8, UINT flags = MB_ICONEXCLAMATION | MB_OK) {
    MessageBoxW(owner, WidePath(utf8.c_str()).c_str(), LoadWide(captionId).c_str(), flags);
}

// The format takes one %s; the buffer leaves room for a full file name plus 512 characters of
// words, and snprintf cuts anything longer.
std::string Formatted(int formatId, const char* value) {
    char format[512], text[sizeof fileName + 512];
    LoadText(formatId, format, sizeof format);
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The part after the last '\\', '/' or ':': "C:\\dial\\pcplus.dir" and "C:pcplus.dir" both give
// "pcplus.dir", a path without any gives itself, and the result points into the same string.
const char* BaseName(const char* path) {
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
    return base;
}

// The table's records, as the pipeline takes them.
Entries TableRecords() {
    // The table's records are marked as Telix, and each is copied by value while the lock is held.
    Entries in;
    in.type = dialmorph::FindType("telix");
    TableLock lock;
    for (int32_t i = 0; i < entryTable.entryCount; ++i) in.records.push_back(*EntryAt(i));
    return in;
}

// True while the table still holds exactly the records the opened list became.
bool TableIsTheOpenedList(const Entries& table) {
    // With no list opened (no type), a save always converts from the table.
    if (!shellState.openedList.type) return false;
    const auto& kept = shellState.openedRecords;
    // Counts must match and each record must match byte for byte, so any edit, even one that
    // changes only unused bytes of a record, makes the table differ.
    return kept.size() == table.records.size() &&
           std::equal(kept.begin(), kept.end(), table.records.begin(),
                      [](const DirEntry& a, const DirEntry& b) { return std::memcmp(&a, &b, sizeof a) == 0; });
}

// What a save converts from: the opened list itself while the table is
// unchanged, the table's records otherwise.
Entries SaveSource() {
    // A copy of the opened list is returned, so converting it leaves the kept list untouched.
    Entries table = TableRecords();
    return TableIsTheOpenedList(table) ? shellState.openedList : table;
}

}  // namespace

// Built once, on first call, and kept for the program's life; callers may hold the pointers and
// the reference.
const std::vector<const TypeInfo*>& OpenDialogTypes() {
    static const std::vector<const TypeInfo*> types = MakeTypes(false);
    return types;
}

const std::vector<const TypeInfo*>& SaveDialogTypes() {
    static const std::vector<const TypeInfo*> types = MakeTypes(true);
    return types;
}

// Filter numbers start at 1 and All Files comes after every open type: with four design types and
// two more list types it is 7.
uint32_t AllFilesIndex() { return static_cast<uint32_t>(OpenDialogTypes().size()) + 1; }

// The 1-based filter number of a type, or 0 when the open dialog does not offer it.
uint32_t OpenIndexOf(const TypeInfo* type) {
    const auto& types = OpenDialogTypes();
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == type) return static_cast<uint32_t>(i) + 1;
    return 0;
}

const wchar_t* OpenFilterText() {
    static const std::wstring filters =
        MakeFilters(kDesignOpenFilters, std::size(kDesignOpenFilters) - 1, OpenDialogTypes(), 4, true);
    return filters.c_str();
}

const wchar_t* SaveFilterText() {
    static const std::wstring filters =
        MakeFilters(kDesignSaveFilters, std::size(kDesignSaveFilters) - 1, SaveDialogTypes(), 3, false);
    return filters.c_str();
}

// shrink_to_fit gives back the memory a large list's records held, not just their count.
void ForgetOpenedList() {
    shellState.openedList = Entries{};
    shellState.openedRecords.clear();
    shellState.openedRecords.shrink_to_fit();
}

// The text gets CR LF line breaks; details is called only if the user presses the details button.
void ShowLosses(HWND owner, const std::string& text, const std::function<std::string()>& details) {
    LossDialogData data{WithCrLf(text), &details};
    DialogBoxParamW(shellState.appInstance, L"List_Losses", owner, LossDlgProc, reinterpret_cast<LPARAM>(&data));
}

void ReadListFile(HWND owner, const TypeInfo& type) {
    std::string bytes;
    // The format's %s gets nothing here; the path is put on a line of its own after it.
    if (!ReadWholeFile(fileName, bytes)) {
        Tell(owner, IDS_READ_LIST, Formatted(IDS_UNABLE_TO_OPEN, "") + "\n" + fileName);
        return;
    }
    const char* shown = BaseName(fileName);
    dialmorph::ReadOptions readOptions;
    readOptions.codePage = shellState.codePage;
    Entries list;
    SetCaption(IDS_READ_LIST);
    if (dialmorph::Status s = dialmorph::Read(type, bytes, readOptions, list, shown); !s.ok()) {
        Tell(owner, IDS_READ_LIST, s.message);
        return;
    }
    if (list.size() == 0) {
        // A file of another type read as this one gives nothing: say so
        // rather than show an empty directory as if it were the file.
        char format[256], text[sizeof fileName + 512];
        LoadText(IDS_LIST_NO_ENTRIES, format, sizeof format);
        std::snprintf(text, sizeof text, format, shown, std::string(type.label).c_str());
        std::string message = text;
        // Another type is suggested only when the contents match a type other than the one chosen.
        if (const TypeInfo* looks = dialmorph::TypeByContents(bytes); looks && looks != &type)
            message += "\n" + Formatted(IDS_LIST_LOOKS_LIKE, std::string(looks->label).c_str());
        Tell(owner, IDS_READ_LIST, message);
        return;
    }
    // The file's bytes are no longer needed once read, and are dropped before the conversion runs.
    bytes = std::string();

    // Narrowed as the command line narrows a list for a DOS type.
    const TypeInfo& telix = *dialmorph::FindType("telix");
    ConvertOptions options;
    options.codePage = shellState.codePage;
    Converted narrowed;
    if (dialmorph::Status s = dialmorph::Convert({list}, telix, options, narrowed); !s.ok()) {
        Tell(owner, IDS_READ_LIST, s.message);
        return;
    }
    // The Telix bytes are read back as a DOS directory would be; an empty result is allowed
    // through, any other parse error is warned of and nothing is loaded.
    DirectoryRead back = telix.parseDirectory(narrowed.bytes);
    if (back.error && back.error != IDS_FILE_EMPTY) {
        SetCaption(IDS_READ_LIST);
        Warn(ToWindowRef(owner), back.error);
        return;
    }

    // What is lost is told before the entries are shown.
    const std::vector<std::string> warnings = narrowed.Warnings();
    // The dialog shows when the conversion warned or the reader left notes; with neither, the
    // entries load without a word.
    if (!warnings.empty() || !list.notes.empty()) {
        std::string text = Formatted(IDS_LIST_LOSSES, shown) + WindowWords(warnings, telix.name);
        if (!list.notes.empty()) {
            char count[32];
            std::snprintf(count, sizeof count, "%zu", list.notes.size());
            text += "\n" + Formatted(IDS_LIST_NOTES, count);
        }
        // Captures list, options and shown by reference, which holds because ShowLosses is modal
        // and returns before this function does; notes number entries from 1, and a file note or
        // an out-of-range index gets no entry prefix.
        const std::function<std::string()> details = [&] {
            std::string report;
            for (const ListNote& n : list.notes) {
                std::string at;
                if (n.entry != ListNote::kFileNote && n.entry < list.wide.size())
                    at = "entry " + std::to_string(n.entry + 1) + " '" + list.wide[n.entry].name + "': ";
                report += std::string(shown) + ": " + at + n.text + "\n";
            }
            ConvertOptions withReport = options;
            withReport.report = true;
            Converted told;
            // The report comes from a second conversion with report on; if it fails, only the
            // notes are given.
            if (dialmorph::Convert({list}, telix, withReport, told).ok()) report += told.Report();
            return report;
        };
        ShowLosses(owner, text, details);
    }

    // One kEntrySize slot per record; on failure the table is released and the status bar
    // repainted with no entries.
    entryTable.entryBlock = MemAlloc(static_cast<uint32_t>(back.records.size() * kEntrySize), true);
    if (!entryTable.entryBlock) {
        SetCaption(IDS_READ_LIST);
        Warn(ToWindowRef(owner), IDS_OUT_OF_STORAGE);
        ReleaseTable();
        PaintStatus(0);
        return;
    }
    // Redraw is off while one list item per record is added, so the list is painted once rather
    // than per item.
    ListSetRedraw(entryTable.entryList, false);
    {
        TableLock lock;
        for (size_t i = 0; i < back.records.size(); ++i) {
            *EntryAt(static_cast<int32_t>(i)) = back.records[i];
            ListAddItem(entryTable.entryList);
        }
        // The count is set after every record is in place, still under the lock.
        entryTable.entryCount = static_cast<int32_t>(back.records.size());
    }
    ListSetRedraw(entryTable.entryList, true);
    PaintStatus(0);
    // Keeping the list and the records it became lets a save with the table unchanged convert from
    // the original list instead of the narrowed records.
    shellState.openedList = std::move(list);
    shellState.openedRecords = std::move(back.records);
}

// Returns false after telling the user when conversion or writing fails, true once the file is
// committed, with or without losses.
bool WriteListFile(HWND owner, const TypeInfo& to) {
    ConvertOptions options;
    options.codePage = shellState.codePage;
    Entries source = SaveSource();
    Converted out;
    if (dialmorph::Status s = dialmorph::Convert({source}, to, options, out); !s.ok()) {
        Tell(owner, IDS_WRITE_LIST, s.message);
        return false;
    }
    // kFileError covers both a file that could not be created and one abandoned on a short write.
    FileHandle f = CreateWritten(fileName, out.bytes);
    if (f == kFileError || !FileCommit(f)) {
        SetCaption(IDS_WRITE_LIST);
        Warn(ToWindowRef(owner), IDS_WRITE_FAILED);
        return false;
    }
    // Losses are told only after the file is committed; the details lambda converts source again
    // with the report on.
    if (const std::vector<std::string> warnings = out.Warnings(); !warnings.empty()) {
        const std::function<std::string()> details = [&] {
            ConvertOptions withReport = options;
            withReport.report = true;
            Converted told;
            return dialmorph::Convert({source}, to, withReport, told).ok() ? told.Report() : std::string();
        };
        ShowLosses(owner, Formatted(IDS_LIST_SAVE_LOSSES, BaseName(fileName)) + WindowWords(warnings, to.name),
                   details);
    }
    return true;
}

// Counts entries that dial through something other than "modem" that ModemCanDial accepts and
// whose dial text, encoded in the code page, has more bytes than the target's phone field.
size_t AddressesTooLong(const std::vector<WideEntry>& entries, const TypeInfo& to, CodePage codePage) {
    size_t count = 0;
    for (const WideEntry& w : entries) {
        const dialmorph::DosDial dial = dialmorph::DialForDos(w);
        if (dial.dialable && dial.connection != "modem" && ModemCanDial(dial.connection) &&
            EncodeCodePage(dial.text, codePage).size() > to.phoneWidth)
            ++count;
    }
    return count;
}

// Returns 0 when no address is too long or the offer is declined, -1 when the user cancels or
// anything fails, 1 when the directory (and the book, if written) is saved.
int SaveDirectoryWithPhoneBook(HWND owner, const TypeInfo& to) {
    const CodePage cp = shellState.codePage;
    Entries source = SaveSource();
    std::vector<WideEntry> wide = dialmorph::WideEntries(source, cp);
    const size_t tooLong = AddressesTooLong(wide, to, cp);
    if (tooLong == 0) return 0;

    // The book's proposed name: phonebook.txt in the directory's folder.
    std::string book(fileName, static_cast<size_t>(BaseName(fileName) - fileName));
    book += "phonebook.txt";
    char format[512], question[sizeof fileName + 512];
    LoadText(IDS_PHONEBOOK_OFFER, format, sizeof format);
    std::snprintf(question, sizeof question, format, static_cast<unsigned>(tooLong), BaseName(book.c_str()));
    if (MessageBoxW(owner, WidePath(question).c_str(), LoadWide(to.writeCaption).c_str(), MB_ICONQUESTION | MB_YESNO) !=
        IDYES)
        return 0;

    wchar_t chosen[MAX_PATH] = {};
    lstrcpynW(chosen, WidePath(book.c_str()).c_str(), MAX_PATH);
    // Built with explicit lengths so the embedded NULs stay; the string's own terminator gives the
    // NUL after "*.*" that ends the list.
    std::wstring filter = LoadWide(IDS_PHONEBOOK_FILTER) + std::wstring(L"\0*.txt\0", 7) + LoadWide(IDS_ALL_FILES) +
                          std::wstring(L"\0*.*\0", 5);
    const std::wstring title = LoadWide(IDS_PHONEBOOK_SAVE);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = L"txt";
    // An existing book is added to, never replaced: no "Replace?" question.
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    // Cancel or a dialog error both end the save with -1.
    if (!GetSaveFileNameW(&dialog)) return -1;
    book = Utf8Path(chosen);
    // Full paths are compared case-insensitively so the book cannot be the directory file under
    // another spelling.
    wchar_t bookFull[MAX_PATH] = {}, dirFull[MAX_PATH] = {};
    GetFullPathNameW(chosen, MAX_PATH, bookFull, nullptr);
    GetFullPathNameW(WidePath(fileName).c_str(), MAX_PATH, dirFull, nullptr);
    if (lstrcmpiW(bookFull, dirFull) == 0) {
        Tell(owner, to.writeCaption, Formatted(IDS_PHONEBOOK_SAME_FILE, ""));
        return -1;
    }

    ConvertOptions options;
    options.codePage = cp;
    options.phoneBook = true;
    // Whether the book exists decides whether the conversion adds to it; an existing book is read
    // whole first.
    options.phoneBookExists = GetFileAttributesW(chosen) != INVALID_FILE_ATTRIBUTES;
    if (options.phoneBookExists && !ReadWholeFile(book.c_str(), options.phoneBookBytes)) {
        Tell(owner, to.writeCaption, Formatted(IDS_UNABLE_TO_OPEN, "") + "\n" + book);
        return -1;
    }
    // A number the book already has stands for its address again, and keeps it.
    if (source.HasRecords()) wide = dialmorph::WideEntries(source, cp, options.phoneBookBytes);
    Entries entries;
    // Records go as our JSON, which keeps every byte a record holds, so that
    // nothing is lost on the way; a list goes as the list it is.
    entries.type = source.HasRecords() ? dialmorph::FindType("json") : source.type;
    // The list's own entries are moved out of source, which is not used after this.
    entries.wide = source.HasRecords() ? std::move(wide) : std::move(source.wide);
    Converted out;
    if (dialmorph::Status s = dialmorph::Convert({std::move(entries)}, to, options, out); !s.ok()) {
        Tell(owner, to.writeCaption, s.message);
        return -1;
    }
    // Both files complete before either replaces what was there.
    FileHandle directory = CreateWritten(fileName, out.bytes);
    // The conversion decides whether a book is written at all; with none, only the directory is
    // checked.
    FileHandle bookFile = out.writePhoneBook ? CreateWritten(book.c_str(), out.phoneBookBytes) : kFileError;
    const bool ok = directory != kFileError && (!out.writePhoneBook || bookFile != kFileError);
    if (!ok) {
        // Whichever file was created is abandoned, so neither replaces what was there.
        if (directory != kFileError) FileAbandon(directory);
        if (bookFile != kFileError) FileAbandon(bookFile);
        SetCaption(to.writeCaption);
        Warn(ToWindowRef(owner), IDS_WRITE_FAILED);
        return -1;
    }
    // The directory is committed first; the book is committed only if that worked, and otherwise
    // abandoned.
    bool committed = FileCommit(directory);
    if (bookFile != kFileError) {
        if (committed)
            committed = FileCommit(bookFile);
        else
            FileAbandon(bookFile);
    }
    if (!committed) {
        SetCaption(to.writeCaption);
        Warn(ToWindowRef(owner), IDS_WRITE_FAILED);
        return -1;
    }
    // Here losses get a plain message box, with no details button.
    if (const std::vector<std::string> warnings = out.Warnings(); !warnings.empty())
        Tell(owner, to.writeCaption,
             Formatted(IDS_LIST_SAVE_LOSSES, BaseName(fileName)) + WindowWords(warnings, to.name));
    return 1;
}
