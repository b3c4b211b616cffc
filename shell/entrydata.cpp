// The Entry Data dialog: every field of one entry, edited in place in the table.
// The dialog keeps no copy of the record; it locks the table only while it fills
// its controls and again while OK stores them, since the block may move between.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "model/direntry.h"
#include "model/entrytable.h"
#include "resources/dialogids.h"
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

constexpr int kTotalCallsBuffer = 17;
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
        for (int i = 0; i < kParityCount; ++i) parity[i] = parityNames[i];
        *items = parity;
        return kParityCount;
    case IDC_ED_PROTOCOL: *items = ProtocolNames; return kProtocolCount;
    case IDC_ED_TERMINAL: *items = TerminalNames; return kTerminalCount;
    case IDC_ED_PREFIX: *items = PrefixTexts; return kPrefixCount;
    default: *items = nullptr; return 0;
    }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// White space, an optional sign, then digits up to the first other character.
// The sum wraps around in 32 bits (unsigned arithmetic: no overflow), and only
// its low 16 bits are kept.
uint16_t ParseTotalCalls(const char* text) {
    while (IsBlank(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<uint32_t>(*text - '0');
    if (negative) value = 0u - value;
    return static_cast<uint16_t>(value);
}

void FillControls(HWND dialog) {
    TableLock lock;
    DirEntry* e = EntryAt(entryTable.editIndex);

    for (const TextControl& c : kTextControls) {
        // The field may lack its NUL (a record pasted from elsewhere); show at most size - 1 bytes.
        char text[32];
        std::memcpy(text, FieldAt(e, c.offset), static_cast<size_t>(c.size));
        text[c.size - 1] = '\0';
        SetDlgItemTextA(dialog, c.id, text);
        SendDlgItemMessageA(dialog, c.id, EM_LIMITTEXT, static_cast<WPARAM>(c.size - 1), 0);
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

void StoreControls(HWND dialog) {
    {
        TableLock lock;
        DirEntry* e = EntryAt(entryTable.editIndex);

        for (const TextControl& c : kTextControls) {
            // Only the text and its NUL are written; the field's bytes behind them keep what they held.
            char text[32] = {};
            GetDlgItemTextA(dialog, c.id, text, c.size);
            text[c.size - 1] = '\0';
            std::memcpy(FieldAt(e, c.offset), text, std::strlen(text) + 1);
        }

        char calls[kTotalCallsBuffer] = {};
        GetDlgItemTextA(dialog, IDC_ED_TOTALCALLS, calls, kTotalCallsBuffer);
        calls[kTotalCallsBuffer - 1] = '\0';
        e->totalCalls = ParseTotalCalls(calls);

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
}

}  // namespace

void OpenEntryDataDialog() {
    if (!ListMirrorsTable()) return;
    // The lowest-numbered selected entry.
    entryTable.editIndex = 0;
    while (entryTable.editIndex < entryTable.entryCount && !IsSelected(entryTable.editIndex)) ++entryTable.editIndex;
    // Nothing selected, or no directory: there is no record to edit.
    if (!entryTable.entryBlock || entryTable.editIndex >= entryTable.entryCount) return;
    DialogBoxParamA(appInstance, "Entry_Data", EntryListWindow(), EntryDataDlgProc, 0);
}

INT_PTR CALLBACK EntryDataDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: FillControls(dialog); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_ED_OK:
            StoreControls(dialog);
            EndDialog(dialog, 1);
            return TRUE;
        case IDC_ED_CANCEL:
        case IDCANCEL: EndDialog(dialog, 1); return TRUE;
        case IDC_ED_HELP: ShowHelpContext(kHelpContextEntryData, dialog); return FALSE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
