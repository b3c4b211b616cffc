// The Entry Data dialog: every field of one entry, edited in place in the table.
// The dialog keeps no copy of the record; it locks the table only while it fills
// its controls and again while OK stores them, since the block may move between.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "model/direntry.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "platform/win32/win32_handles.h"
#include "resources/dialogids.h"
#include "resources/stringids.h"
#include "shell/fieldtext.h"
#include "shell/shell.h"

namespace {

struct TextControl {
    int id;
    size_t offset;  // of the field in DirEntry
    int size;       // of the field, NUL included
};

// Fill order is also store order.
constexpr TextControl kTextControls[] = {
    {IDC_ED_NAME, offsetof(DirEntry, name), sizeof(DirEntry::name)},
    {IDC_ED_PHONE, offsetof(DirEntry, phone), sizeof(DirEntry::phone)},
    {IDC_ED_PASSWORD, offsetof(DirEntry, password), sizeof(DirEntry::password)},
    {IDC_ED_SCRIPT, offsetof(DirEntry, script), sizeof(DirEntry::script)},
    {IDC_ED_LASTCALL, offsetof(DirEntry, lastCall), sizeof(DirEntry::lastCall)},
};

struct CodeList {
    int id;
    size_t offset;  // of the code byte in DirEntry
};

constexpr CodeList kCodeLists[] = {
    {IDC_ED_BAUD, offsetof(DirEntry, baudCode)},         {IDC_ED_DATABITS, offsetof(DirEntry, dataBitsCode)},
    {IDC_ED_STOPBITS, offsetof(DirEntry, stopBitsCode)}, {IDC_ED_PARITY, offsetof(DirEntry, parityCode)},
    {IDC_ED_PROTOCOL, offsetof(DirEntry, protocolCode)}, {IDC_ED_TERMINAL, offsetof(DirEntry, terminalCode)},
    {IDC_ED_PREFIX, offsetof(DirEntry, prefixCode)},
};

constexpr int kOptionBoxes = 5;

char* FieldAt(DirEntry* e, size_t offset) { return reinterpret_cast<char*>(e) + offset; }

// The items of one drop-down list in code order.
int ListItems(int id, const char* const** items) {
    static const char* parity[kParityCount];
    switch (id) {
    case IDC_ED_BAUD: *items = BaudTexts; return kBaudCount;
    case IDC_ED_DATABITS: *items = DataBitsTexts; return kDataBitsCount;
    case IDC_ED_STOPBITS: *items = StopBitsTexts; return kStopBitsCount;
    case IDC_ED_PARITY:
        for (int i = 0; i < kParityCount; ++i) parity[i] = shellState.parityNames[i];
        *items = parity;
        return kParityCount;
    case IDC_ED_PROTOCOL: *items = ProtocolNames; return kProtocolCount;
    case IDC_ED_TERMINAL: *items = TerminalNames; return kTerminalCount;
    case IDC_ED_PREFIX: *items = PrefixTexts; return kPrefixCount;
    default: *items = nullptr; return 0;
    }
}

bool IsBlank(wchar_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A whole number 0-65535, blanks around it allowed, a leading + too; an empty
// field is 0.  Anything else (a sign -, a number the 16-bit field cannot hold,
// other characters) is no count: storing it would change it without a word.
bool ParseTotalCalls(const wchar_t* text, uint16_t* calls) {
    while (IsBlank(*text)) ++text;
    if (*text == '+') ++text;
    uint32_t value = 0;
    bool digits = false;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10u + static_cast<uint32_t>(*text - '0');
        if (value > 0xFFFF) return false;
        digits = true;
    }
    while (IsBlank(*text)) ++text;
    if (*text != '\0') return false;
    *calls = static_cast<uint16_t>(digits ? value : 0);
    return true;
}

static_assert(sizeof kTextControls / sizeof kTextControls[0] == sizeof ShellState::shownTexts / sizeof(std::wstring));

std::wstring ControlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    int n = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
    n = GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return text;
}

// Refuses the dialog's OK with a message; the field in question gets the focus
// with its text selected, and the dialog stays open.  `detail` fills the
// message's %s, when it has one.
void Refuse(HWND dialog, int controlId, int messageId, const char* detail) {
    char caption[64], text[512];
    LoadText(IDS_ENTRY_DATA_CAPTION, caption, sizeof caption);
    char format[384];
    LoadText(messageId, format, sizeof format);
    if (detail)
        std::snprintf(text, sizeof text, format, detail);
    else
        std::snprintf(text, sizeof text, "%s", format);
    ShowMessage(ToWindowRef(dialog), messageId, text, caption, kMbIconExclamation);
    HWND control = GetDlgItem(dialog, controlId);
    SetFocus(control);
    SendMessageW(control, EM_SETSEL, 0, -1);
}

const char* CodePageName() { return shellState.codePage == CodePage::Cp437 ? "437" : "1252"; }

void FillControls(HWND dialog) {
    TableLock lock;
    DirEntry* e = EntryAt(entryTable.editIndex);

    size_t k = 0;
    for (const TextControl& c : kTextControls) {
        // The field may lack its NUL (a record pasted from elsewhere); show at
        // most size - 1 bytes, one character each in either code page.
        shellState.shownTexts[k] =
            FieldToWide(FieldAt(e, c.offset), static_cast<size_t>(c.size - 1), shellState.codePage);
        SetDlgItemTextW(dialog, c.id, shellState.shownTexts[k++].c_str());
        SendDlgItemMessageW(dialog, c.id, EM_LIMITTEXT, static_cast<WPARAM>(c.size - 1), 0);
    }

    char calls[8];
    std::snprintf(calls, sizeof calls, "%u", static_cast<unsigned>(e->totalCalls));
    SetDlgItemTextA(dialog, IDC_ED_TOTALCALLS, calls);

    for (const CodeList& l : kCodeLists) {
        const char* const* items;
        int count = ListItems(l.id, &items);
        for (int i = 0; i < count; ++i)
            SendDlgItemMessageA(dialog, l.id, CB_INSERTSTRING, static_cast<WPARAM>(i),
                                reinterpret_cast<LPARAM>(items[i]));
        // The code byte is taken as signed: a code outside the list selects nothing.
        auto code = static_cast<int8_t>(*FieldAt(e, l.offset));
        SendDlgItemMessageA(dialog, l.id, CB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(code)), 0);
    }

    for (int k = 0; k < kOptionBoxes; ++k)
        CheckDlgButton(dialog, IDC_ED_ECHO + k, (e->options >> k) & 1 ? BST_CHECKED : BST_UNCHECKED);
}

void RedrawEditedItem() {
    HWND list = EntryListWindow();
    if (!list) return;
    RECT item;
    if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(entryTable.editIndex),
                     reinterpret_cast<LPARAM>(&item)) != LB_ERR)
        InvalidateRect(list, &item, TRUE);
}

// Stores the controls into the record, or refuses (false) and stores nothing
// when a text or the count cannot be stored as typed.
bool StoreControls(HWND dialog) {
    constexpr size_t kTexts = sizeof kTextControls / sizeof kTextControls[0];
    std::string bytes[kTexts];
    bool edited[kTexts] = {};
    for (size_t k = 0; k < kTexts; ++k) {
        const TextControl& c = kTextControls[k];
        std::wstring text = ControlText(dialog, c.id);
        if (text == shellState.shownTexts[k]) continue;
        if (!WideToField(text, shellState.codePage, bytes[k])) {
            Refuse(dialog, c.id, IDS_NOT_IN_CODEPAGE, CodePageName());
            return false;
        }
        if (bytes[k].size() > static_cast<size_t>(c.size - 1)) bytes[k].resize(static_cast<size_t>(c.size - 1));
        edited[k] = true;
    }
    uint16_t calls = 0;
    if (!ParseTotalCalls(ControlText(dialog, IDC_ED_TOTALCALLS).c_str(), &calls)) {
        Refuse(dialog, IDC_ED_TOTALCALLS, IDS_TOTAL_CALLS_RANGE, nullptr);
        return false;
    }
    {
        TableLock lock;
        DirEntry* e = EntryAt(entryTable.editIndex);

        for (size_t k = 0; k < kTexts; ++k) {
            // Only an edited text and its NUL are written; the field's bytes
            // behind them keep what they held.
            if (edited[k]) std::memcpy(FieldAt(e, kTextControls[k].offset), bytes[k].c_str(), bytes[k].size() + 1);
        }
        e->totalCalls = calls;

        for (const CodeList& l : kCodeLists) {
            LRESULT selected = SendDlgItemMessageA(dialog, l.id, CB_GETCURSEL, 0, 0);
            // A list that shows no selection (its record held a code outside the list)
            // keeps that code: OK on an untouched dialog must not change the record.
            if (selected >= 0) *FieldAt(e, l.offset) = static_cast<char>(selected & 0xFF);
        }

        uint8_t options = e->options & 0xE0;
        for (int k = 0; k < kOptionBoxes; ++k)
            if (SendDlgItemMessageA(dialog, IDC_ED_ECHO + k, BM_GETCHECK, 0, 0) & 1) options |= 1u << k;
        e->options = options;
    }
    RedrawEditedItem();
    return true;
}

}  // namespace

void OpenEntryDataDialog() {
    if (!ListMirrorsTable()) return;
    // The lowest-numbered selected entry.
    entryTable.editIndex = 0;
    while (entryTable.editIndex < entryTable.entryCount && !IsSelected(entryTable.editIndex)) ++entryTable.editIndex;
    // Nothing selected, or no directory: there is no record to edit.
    if (!entryTable.entryBlock || entryTable.editIndex >= entryTable.entryCount) return;
    // A wide dialog: its edit controls then hold any character, not only the
    // system's ANSI ones, and the code page decides what a record can store.
    DialogBoxParamW(shellState.appInstance, L"Entry_Data", EntryListWindow(), EntryDataDlgProc, 0);
}

INT_PTR CALLBACK EntryDataDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: FillControls(dialog); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_ED_OK:
            if (StoreControls(dialog)) EndDialog(dialog, 1);
            return TRUE;
        case IDC_ED_CANCEL:
        case IDCANCEL: EndDialog(dialog, 1); return TRUE;
        case IDC_ED_HELP: ShowHelpContext(kHelpContextEntryData, dialog); return FALSE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
