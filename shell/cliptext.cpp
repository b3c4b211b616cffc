// The entries as text on the clipboard, beside the records: a text editor or a
// spreadsheet takes the text, another copy of the program the records (Paste
// reads only those).  The columns are the long view's, and its code page.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "model/direntry.h"
#include "model/entrytable.h"
#include "resources/stringids.h"
#include "shell/fieldtext.h"
#include "shell/shell.h"

namespace {

// A field's text for one cell: a tab or a line break inside it would split
// the row, so each becomes a blank.
template <size_t N>
std::wstring Cell(const char (&field)[N]) {
    std::wstring text = FieldToWide(field, N, shellState.codePage);
    for (wchar_t& c : text)
        if (c == L'\t' || c == L'\r' || c == L'\n') c = L' ';
    return text;
}

std::wstring Ascii(const char* text) { return std::wstring(text, text + std::strlen(text)); }

void AppendRow(std::wstring& out, const DirEntry& e) {
    char buf[16];
    out += Cell(e.name) + L'\t' + Cell(e.phone) + L'\t';
    FormatSettings(e, buf);
    out += Ascii(buf) + L'\t' + Cell(e.lastCall) + L'\t';
    uint16_t calls;
    std::memcpy(&calls, &e.totalCalls, sizeof calls);
    out += std::to_wstring(calls) + L'\t';
    out += Ascii(ProtocolDisplayName(e.protocolCode, buf)) + L'\t';
    out += Ascii(TerminalDisplayName(e.terminalCode, buf)) + L'\t';
    // Text on the clipboard is open to every program: the passwords go there
    // only when the user has chosen to see them.
    out += (shellState.showPasswords ? Cell(e.password) : std::wstring()) + L'\t';
    out += Cell(e.script) + L'\t';
    auto code = static_cast<int8_t>(e.baudCode);
    out += code >= 0 && code < kBaudCount ? Ascii(BaudTexts[code]) : std::to_wstring(e.baudCode);
    out += L"\r\n";
}

}  // namespace

std::wstring SelectedEntriesAsText() {
    if (!entryTable.entryBlock || !SelectionExists()) return L"";
    std::wstring out;
    for (int id = IDS_COLUMN_NAME; id <= IDS_COLUMN_BAUD; ++id) {
        char title[32];
        LoadText(id, title, sizeof title);
        out += Ascii(title) + (id == IDS_COLUMN_BAUD ? L"\r\n" : L"\t");
    }
    TableLock lock;
    for (int32_t i = 0; i < entryTable.entryCount; ++i)
        if (IsSelected(i)) AppendRow(out, *EntryAt(i));
    return out;
}

void AddTextToClipboard(HWND owner, const std::wstring& text) {
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block) return;
    void* at = GlobalLock(block);
    if (!at) {
        GlobalFree(block);
        return;
    }
    std::memcpy(at, text.c_str(), bytes);
    GlobalUnlock(block);
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return;
    }
    // Added to the records already there: no EmptyClipboard.
    if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
    CloseClipboard();
}
