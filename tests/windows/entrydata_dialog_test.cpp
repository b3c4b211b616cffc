// The Entry Data dialog from its real template, driven by messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "model/entrytable.h"
#include "platform/win32/win32_handles.h"
#include "resources/dialogids.h"
#include "resources/stringids.h"
#include "shell/shell.h"
#include "tests/windows/modal_driver.h"

namespace {

// Each test gets an empty entry table and an owner-drawn, multi-select list box that stands in for
// the entry list. The Entry Data dialog is built from its real template on one record, driven by
// sent messages and read back through its controls. A TableLock guards every direct look at the
// records.
class EntryDataDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEntryTable();
        shellState.appInstance = GetModuleHandleA(nullptr);
        // Loads the five parity names from consecutive string IDs starting at IDS_PARITY_NONE, so
        // those IDs must stay contiguous; FillsEveryControlFromTheRecord expects "None" at index 0
        // and "Even" at index 1.
        for (int i = 0; i < 5; ++i)
            LoadText(IDS_PARITY_NONE + i, shellState.parityNames[i], sizeof shellState.parityNames[i]);
        list_ = CreateWindowA(
            "LISTBOX", nullptr,
            WS_POPUP | LBS_EXTENDEDSEL | LBS_MULTIPLESEL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 0, 0,
            200, 200, nullptr, nullptr, shellState.appInstance, nullptr);
        // A missing list box skips the test instead of failing it; TearDown still runs and checks
        // each handle for null.
        if (!list_) GTEST_SKIP() << "no display: Wine creates no windows";
        // The table's list points at this list box, so the redraw after OK
        // (OkRedrawsTheEditedItem) and the selection read on double-click both land here.
        entryTable.entryList = ToListRef(list_);
    }
    void TearDown() override {
        // The dialog goes first, before the table is released and before its parent list box is
        // destroyed; ResetEntryTable runs last so the next test starts from clean globals.
        if (dialog_) DestroyWindow(dialog_);
        ReleaseTable();
        if (list_) DestroyWindow(list_);
        ResetEntryTable();
    }

    // A table of n records; record i is a copy of `sample` named "E<i>".
    void Load(int32_t n, const DirEntry& sample) {
        // One kEntrySize slot per record; EntryAt pointers are used only while the TableLock below
        // is held.
        entryTable.entryBlock = MemAlloc(static_cast<uint32_t>(n) * kEntrySize, true);
        TableLock lock;
        for (int32_t i = 0; i < n; ++i) {
            *EntryAt(i) = sample;
            // Names are formatted into the field's own size, so record 4 reads "E4", which the
            // double-click tests look for.
            std::snprintf(EntryAt(i)->name, sizeof EntryAt(i)->name, "E%d", i);
            // One list item per record keeps list index i paired with record i.
            ListAddItem(ToListRef(list_));
        }
        // The count is set only after every record and list item exists.
        entryTable.entryCount = n;
    }

    // Opens the dialog (modeless, so the test can talk to it) on record `index`.
    void Open(int32_t index) {
        entryTable.editIndex = index;
        // The parent is list_, so the GetParent check and the item redraw refer to it; being
        // modeless, the call returns at once and needs no message loop.
        dialog_ = CreateDialogParamW(shellState.appInstance, L"Entry_Data", list_, EntryDataDlgProc, 0);
        ASSERT_NE(dialog_, nullptr);
        EXPECT_EQ(entryTable.currentEntry, nullptr) << "the table stays locked after filling";
    }

    // Returns a copy taken under the lock, so byte comparisons run after the lock is dropped.
    DirEntry Record(int32_t i) {
        TableLock lock;
        return *EntryAt(i);
    }

    std::string Text(int id) {
        char buf[256] = {};
        // The 256-byte buffer is far longer than the largest field limit of 25, so the read never
        // cuts the text.
        GetDlgItemTextA(dialog_, id, buf, sizeof buf);
        return buf;
    }
    void SetText(int id, const char* text) { SetDlgItemTextA(dialog_, id, text); }
    std::wstring TextW(int id) {
        wchar_t buf[256] = {};
        GetDlgItemTextW(dialog_, id, buf, 256);
        return buf;
    }
    // Presses OK while a message box may come up; returns its text, or "" when none came.
    std::string PressOk() {
        // The driver answers any message box titled "Entry Data" and records its text; only the
        // first message is returned.
        ModalDriver driver;
        driver.AnswerMessage("Entry Data");
        Command(IDC_ED_OK);
        return driver.messages.empty() ? "" : driver.messages[0];
    }
    LRESULT Send(int id, UINT message, WPARAM w = 0, LPARAM l = 0) {
        return SendDlgItemMessageA(dialog_, id, message, w, l);
    }
    std::string Item(int id, int index) {
        char buf[64] = {};
        Send(id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    // Only the control ID goes in wParam: the notification code and lParam are 0, as for a plain
    // button click.
    void Command(int id) { SendMessageA(dialog_, WM_COMMAND, static_cast<WPARAM>(id), 0); }

    // Every code here has an item in its combo box, and the options set check boxes 0, 2 and 4 in
    // IDC_ED_ECHO order; 40000 calls fits the unsigned 16-bit count.
    static DirEntry Sample() {
        DirEntry e = {};
        std::strcpy(e.name, "Sample BBS");
        std::strcpy(e.phone, "555-0100");
        std::strcpy(e.password, "secret");
        std::strcpy(e.script, "LOGIN.SCR");
        std::strcpy(e.lastCall, "930415");
        e.totalCalls = 40000;
        e.baudCode = 7;
        e.dataBitsCode = 3;
        e.stopBitsCode = 2;
        e.parityCode = 1;
        e.protocolCode = 21;
        e.terminalCode = 20;
        e.prefixCode = 2;
        e.options = OPT_ECHO | OPT_DESTRUCTIVE_BS | OPT_STRIP_HIGH;
        return e;
    }

    HWND list_ = nullptr;
    HWND dialog_ = nullptr;
};

TEST_F(EntryDataDialog, FillsEveryControlFromTheRecord) {
    Load(3, Sample());
    Open(1);
    EXPECT_EQ(Text(IDC_ED_NAME), "E1");
    EXPECT_EQ(Text(IDC_ED_PHONE), "555-0100");
    EXPECT_EQ(Text(IDC_ED_PASSWORD), "secret");
    EXPECT_EQ(Text(IDC_ED_SCRIPT), "LOGIN.SCR");
    EXPECT_EQ(Text(IDC_ED_LASTCALL), "930415");
    EXPECT_EQ(Text(IDC_ED_TOTALCALLS), "40000");

    const struct {
        int id;
        LRESULT limit;
    } limits[] = {
        {IDC_ED_NAME, 25}, {IDC_ED_PHONE, 17}, {IDC_ED_PASSWORD, 14}, {IDC_ED_SCRIPT, 12}, {IDC_ED_LASTCALL, 6}};
    // These limits are the lengths the record fields hold; a name of 25 letters plus its
    // terminator fills 26 bytes (LongestTextsFillTheirFields).
    for (const auto& l : limits) EXPECT_EQ(Send(l.id, EM_GETLIMITTEXT), l.limit) << "control " << l.id;

    // Item lists in code order, the selection at the record's code.
    const struct {
        int id;
        int count;
        int selected;
        const char* first;
        const char* atSelection;
    } lists[] = {
        {IDC_ED_BAUD, 12, 7, "110", "14400"},
        {IDC_ED_DATABITS, 5, 3, "4", "7"},
        {IDC_ED_STOPBITS, 3, 2, "1", "2"},
        {IDC_ED_PARITY, 5, 1, "None", "Even"},
        {IDC_ED_PROTOCOL, 22, 21, "Xmodem", "Ymodem G Batch"},
        {IDC_ED_TERMINAL, 21, 20, "3270/950", "Wyse 100"},
        {IDC_ED_PREFIX, 3, 2, "1", "3"},
    };
    // The item index is the code itself: baudCode 7 selects item 7, "14400", so a reordered list
    // would break stored records.
    for (const auto& l : lists) {
        SCOPED_TRACE(l.id);
        EXPECT_EQ(Send(l.id, CB_GETCOUNT), l.count);
        EXPECT_EQ(Send(l.id, CB_GETCURSEL), l.selected);
        EXPECT_EQ(Item(l.id, 0), l.first);
        EXPECT_EQ(Item(l.id, l.selected), l.atSelection);
    }
    // The stop-bits item is compared as raw bytes through the ANSI CB_GETLBTEXT.
    EXPECT_EQ(Item(IDC_ED_STOPBITS, 1), "1\xBD");
    EXPECT_EQ(Item(IDC_ED_BAUD, 11), "115200");

    const UINT checks[] = {BST_CHECKED, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, BST_CHECKED};
    // Box k has ID IDC_ED_ECHO + k, so the five check box IDs must stay consecutive.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_ED_ECHO + k), checks[k]) << k;
}

TEST_F(EntryDataDialog, OkStoresEveryControl) {
    DirEntry sample = Sample();
    // Bits 0xA0 and the reserved byte must come through OK untouched, which the whole-record
    // memcmp below checks.
    sample.options |= 0xA0;  // bits the dialog does not show
    sample.reserved[0] = 0x5A;
    Load(2, sample);
    Open(1);
    SetText(IDC_ED_NAME, "New Name");
    SetText(IDC_ED_PHONE, "1-800-555-0199");
    SetText(IDC_ED_PASSWORD, "pw");
    SetText(IDC_ED_SCRIPT, "X.SCR");
    SetText(IDC_ED_LASTCALL, "ab12cd");
    SetText(IDC_ED_TOTALCALLS, "123");
    const struct {
        int id;
        int code;
    } picks[] = {{IDC_ED_BAUD, 11},    {IDC_ED_DATABITS, 4}, {IDC_ED_STOPBITS, 1}, {IDC_ED_PARITY, 4},
                 {IDC_ED_PROTOCOL, 0}, {IDC_ED_TERMINAL, 4}, {IDC_ED_PREFIX, 0}};
    for (const auto& p : picks) Send(p.id, CB_SETCURSEL, static_cast<WPARAM>(p.code));
    const UINT checks[] = {BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED};
    for (int k = 0; k < 5; ++k) CheckDlgButton(dialog_, IDC_ED_ECHO + k, checks[k]);
    Command(IDC_ED_OK);

    DirEntry expected = sample;
    // Each length counts the terminator ("New Name" is 8 letters plus NUL, giving 9); bytes after
    // it keep the sample's, as ShorterTextKeepsTheFieldsOldTail also requires.
    std::memcpy(expected.name, "New Name", 9);
    std::memcpy(expected.phone, "1-800-555-0199", 15);
    std::memcpy(expected.password, "pw", 3);
    std::memcpy(expected.script, "X.SCR", 6);
    // "ab12cd" is stored as typed: OK does not check that the last call is a date.
    std::memcpy(expected.lastCall, "ab12cd", 7);
    expected.totalCalls = 123;
    expected.baudCode = 11;
    expected.dataBitsCode = 4;
    expected.stopBitsCode = 1;
    expected.parityCode = 4;
    expected.protocolCode = 0;
    expected.terminalCode = 4;
    expected.prefixCode = 0;
    // The three option bits the sample had are cleared because their boxes were unchecked; the two
    // newly checked boxes add theirs.
    expected.options = 0xA0 | OPT_ADD_LF | OPT_DEL_FOR_BS;
    DirEntry stored = Record(1);
    EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0);
    EXPECT_EQ(std::strcmp(stored.name, "New Name"), 0);
    EXPECT_EQ(stored.stopBitsCode, 1) << "1\xBD is code 1";
    EXPECT_STREQ(Record(0).name, "E0") << "only the edited record changes";
    // After OK the table lock is released again.
    EXPECT_EQ(entryTable.currentEntry, nullptr);
}

// A count the 16-bit field holds is stored; anything else is refused with a
// message naming the range, the dialog stays open and the record keeps its count.
TEST_F(EntryDataDialog, TotalCallsOutsideItsRangeIsRefused) {
    // Blanks, a plus sign and leading zeros are accepted; "-0" is refused even though its value is
    // 0, and 4294967297 (2^32 + 1) is refused rather than wrapping to 1.
    const struct {
        const char* text;
        bool stored;
        uint16_t value;
    } cases[] = {
        {"", true, 0},
        {" +5 ", true, 5},
        {"40000", true, 40000},
        {"65535", true, 65535},
        {"\t0", true, 0},
        {"99999", false, 0},
        {"65536", false, 0},
        {"-1", false, 0},
        {"-0", false, 0},
        {"12abc", false, 0},
        {"abc", false, 0},
        {"4294967297", false, 0},
        {"0000000000000012345", true, 12345},
    };
    Load(1, Sample());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Open(0);
        // Shown so the later IsWindowVisible check can tell whether a refusal closed or hid the
        // dialog.
        ShowWindow(dialog_, SW_SHOW);
        SetText(IDC_ED_TOTALCALLS, c.text);
        // The name changes too, so a refusal can be seen to store no field at all, not only the
        // count.
        SetText(IDC_ED_NAME, "Changed");
        std::string message = PressOk();
        if (c.stored) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(Record(0).totalCalls, c.value);
            EXPECT_STREQ(Record(0).name, "Changed");
        } else {
            EXPECT_EQ(message, "Total Calls must be a whole number from 0 to 65535.");
            EXPECT_TRUE(IsWindowVisible(dialog_)) << "the dialog stays open";
            EXPECT_EQ(Record(0).totalCalls, 40000) << "nothing is stored";
            EXPECT_STREQ(Record(0).name, "E0") << "nothing is stored";
            // On refusal focus goes back to the count box for correction.
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, IDC_ED_TOTALCALLS));
        }
        DestroyWindow(dialog_);
        dialog_ = nullptr;
        // Record 0 is restored under the lock before the next case opens a fresh dialog.
        TableLock lock;
        EntryAt(0)->totalCalls = 40000;
        std::strcpy(EntryAt(0)->name, "E0");
    }
}

// The texts are characters of code page 437 (or 1252, as the View menu says);
// an untouched field keeps its bytes, an edited one is encoded, and a
// character the code page lacks is refused, never stored as something else.
TEST_F(EntryDataDialog, TextsAreShownAndStoredInTheChosenCodePage) {
    DirEntry sample = Sample();
    Load(1, sample);
    {
        TableLock lock;
        // "Café Müller BBS ░▒▓" as DOS wrote it.
        std::strcpy(EntryAt(0)->name, "Caf\x82 M\x81ller BBS \xB0\xB1\xB2");
        std::strcpy(EntryAt(0)->script, "\x9B\x9C");  // ¢£ in 437, a control and œ in 1252
    }
    const DirEntry before = Record(0);

    Open(0);
    // Read through the wide API to see the Unicode the dialog decoded from code page 437 bytes.
    EXPECT_EQ(TextW(IDC_ED_NAME), L"Caf\x00E9 M\x00FCller BBS \x2591\x2592\x2593");
    EXPECT_EQ(PressOk(), "");
    const DirEntry untouched = Record(0);
    // Decoding and re-encoding untouched fields must give back the same bytes.
    EXPECT_EQ(std::memcmp(&before, &untouched, sizeof before), 0) << "OK on untouched fields changes no byte";
    DestroyWindow(dialog_);
    dialog_ = nullptr;

    // The code page is read when the dialog opens; it is set back to 437 below because later opens
    // in this test expect it.
    shellState.codePage = CodePage::Cp1252;
    Open(0);
    // The same bytes read as 1252: 0x82 becomes U+201A and 0x81 stays U+0081.
    EXPECT_EQ(TextW(IDC_ED_NAME), L"Caf\x201A M\x0081ller BBS \x00B0\x00B1\x00B2");
    SetDlgItemTextW(dialog_, IDC_ED_PHONE, L"\x00E9");
    EXPECT_EQ(PressOk(), "");
    EXPECT_STREQ(Record(0).phone, "\xE9") << "1252 stores its own byte";
    // The script was not edited, so its bytes survive even though 1252 shows one of them as a
    // control character.
    EXPECT_EQ(std::memcmp(before.script, Record(0).script, sizeof before.script), 0);
    DestroyWindow(dialog_);
    dialog_ = nullptr;
    shellState.codePage = CodePage::Cp437;

    Open(0);
    SetDlgItemTextW(dialog_, IDC_ED_PHONE, L"\x00E9");
    EXPECT_EQ(PressOk(), "");
    EXPECT_STREQ(Record(0).phone, "\x82") << "437 stores its own byte";
    DestroyWindow(dialog_);
    dialog_ = nullptr;

    // Each string has a character 437 lacks; both are refused with a message naming the code page,
    // and the name keeps its old bytes.
    for (const wchar_t* lacking : {L"\x65E5\x672C", L"\x20AC"}) {
        Open(0);
        ShowWindow(dialog_, SW_SHOW);
        SetDlgItemTextW(dialog_, IDC_ED_NAME, lacking);
        std::string message = PressOk();
        EXPECT_NE(message.find("code page 437 cannot store"), std::string::npos) << message;
        EXPECT_TRUE(IsWindowVisible(dialog_)) << "the dialog stays open";
        EXPECT_EQ(std::memcmp(before.name, Record(0).name, sizeof before.name), 0);
        DestroyWindow(dialog_);
        dialog_ = nullptr;
    }
}

// OK writes only the new text and its terminator: "xyz" plus NUL is 4 bytes, and bytes 4 to 25
// keep the old name.
TEST_F(EntryDataDialog, ShorterTextKeepsTheFieldsOldTail) {
    DirEntry sample = Sample();
    Load(1, sample);
    {
        TableLock lock;
        std::strcpy(EntryAt(0)->name, "ABCDEFGHIJKLMNOPQRST");  // 20 characters
    }
    DirEntry before = Record(0);
    Open(0);
    SetText(IDC_ED_NAME, "xyz");
    Command(IDC_ED_OK);
    DirEntry after = Record(0);
    EXPECT_EQ(std::memcmp(after.name, "xyz", 4), 0);
    EXPECT_EQ(std::memcmp(after.name + 4, before.name + 4, 22), 0) << "bytes 4-25 keep the old name's rest";
}

TEST_F(EntryDataDialog, LongestTextsFillTheirFields) {
    Load(1, Sample());
    Open(0);
    // The controls refuse what the fields cannot hold.
    SendDlgItemMessageA(dialog_, IDC_ED_NAME, EM_REPLACESEL, FALSE,
                        reinterpret_cast<LPARAM>("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(Text(IDC_ED_NAME).size(), 25u);
    SetText(IDC_ED_NAME, "abcdefghijklmnopqrstuvwxy");
    SetText(IDC_ED_LASTCALL, "");
    Command(IDC_ED_OK);
    DirEntry e = Record(0);
    EXPECT_EQ(std::memcmp(e.name, "abcdefghijklmnopqrstuvwxy", 26), 0);
    EXPECT_EQ(e.lastCall[0], '\0') << "an empty box means never called";
}

TEST_F(EntryDataDialog, CancelEscapeAndCloseStoreNothing) {
    Load(1, Sample());
    DirEntry before = Record(0);
    // Way 0 is the dialog's Cancel button, way 1 the IDCANCEL command that Escape sends, and way 2
    // WM_CLOSE from the title bar.
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        Open(0);
        SetText(IDC_ED_NAME, "changed");
        SetText(IDC_ED_TOTALCALLS, "7");
        Send(IDC_ED_BAUD, CB_SETCURSEL, 0);
        CheckDlgButton(dialog_, IDC_ED_ADDLF, BST_CHECKED);
        if (how == 0) Command(IDC_ED_CANCEL);
        if (how == 1) Command(IDCANCEL);
        if (how == 2) SendMessageA(dialog_, WM_CLOSE, 0, 0);
        DirEntry after = Record(0);
        EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
        DestroyWindow(dialog_);
        dialog_ = nullptr;
    }
}

// Codes with no list item leave their combo box unselected (CB_ERR); an untouched OK must then
// keep the stored byte.
TEST_F(EntryDataDialog, CodesOutsideTheListsSurviveAnUntouchedOk) {
    DirEntry sample = Sample();
    sample.parityCode = 7;  // a Telix parity byte the list does not hold
    sample.protocolCode = 0xFF;
    sample.terminalCode = 40;
    sample.baudCode = 12;
    Load(1, sample);
    DirEntry before = Record(0);
    Open(0);
    EXPECT_EQ(Send(IDC_ED_PARITY, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Send(IDC_ED_PROTOCOL, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Send(IDC_ED_TERMINAL, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Send(IDC_ED_BAUD, CB_GETCURSEL), CB_ERR);
    Command(IDC_ED_OK);
    DirEntry after = Record(0);
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
}

TEST_F(EntryDataDialog, OkRedrawsTheEditedItem) {
    Load(20, Sample());
    ShowWindow(list_, SW_SHOWNA);
    UpdateWindow(list_);
    RECT item, update;
    SendMessageA(list_, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
    // Nothing may be pending before OK, or the update rectangle found afterwards would prove
    // nothing.
    ASSERT_FALSE(GetUpdateRect(list_, &update, FALSE));
    Open(3);
    Command(IDC_ED_OK);
    ASSERT_TRUE(GetUpdateRect(list_, &update, FALSE));
    // Only top and bottom are compared, so the invalidated area may be as wide as the list.
    EXPECT_EQ(update.top, item.top);
    EXPECT_EQ(update.bottom, item.bottom);
}

// The real modal path: a double-click opens the dialog on the lowest selected entry.
TEST_F(EntryDataDialog, DoubleClickEditsTheLowestSelectedEntry) {
    // Item 9 is selected before item 4, so the test shows that the lowest index wins, not the
    // selection order.
    Load(12, Sample());
    ListSetSel(ToListRef(list_), true, 9);
    ListSetSel(ToListRef(list_), true, 4);
    ModalDriver driver;
    std::string shownName;
    HWND parent = nullptr;
    // The handler runs when a window titled "Entry Data" appears during the modal loop; pressing
    // OK ends that loop so OpenEntryDataDialog can return.
    driver.When("Entry Data", [&](HWND dialog) {
        char buf[32] = {};
        GetDlgItemTextA(dialog, IDC_ED_NAME, buf, sizeof buf);
        shownName = buf;
        parent = GetParent(dialog);
        SetDlgItemTextA(dialog, IDC_ED_NAME, "Edited");
        SendMessageA(dialog, WM_COMMAND, IDC_ED_OK, 0);
    });
    OpenEntryDataDialog();
    // AllDone reports that every registered handler actually ran.
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(entryTable.editIndex, 4);
    EXPECT_EQ(shownName, "E4");
    EXPECT_EQ(parent, list_);
    EXPECT_STREQ(Record(4).name, "Edited");
    EXPECT_STREQ(Record(9).name, "E9");
}

TEST_F(EntryDataDialog, DoubleClickWithoutSelectionOrDirectoryDoesNothing) {
    // The driver would close a dialog that opened by mistake, and tell.
    ModalDriver driver;
    bool opened = false;
    driver.When("Entry Data", [&](HWND dialog) {
        opened = true;
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    // Called before Load, with no entry block at all.
    OpenEntryDataDialog();  // no directory
    Load(5, Sample());
    OpenEntryDataDialog();  // nothing selected
    // With nothing selected, editIndex ends at 5, the record count, which names no record.
    EXPECT_EQ(entryTable.editIndex, 5);
    MSG msg;
    // About 200 ms of pumping gives a dialog that opens late the chance to reach the driver's
    // handler and set opened.
    for (int i = 0; i < 5; ++i) {
        Sleep(40);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    EXPECT_FALSE(opened);
}

}  // namespace
