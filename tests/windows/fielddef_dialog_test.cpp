// The Text File Field Definition dialog from its real template, driven by messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <utility>

#include "formats/dos/formats.h"
#include "formats/dos/textimport.h"
#include "platform/frontend.h"
#include "resources/dialogids.h"
#include "resources/stringids.h"
#include "shell/fielddef.h"
#include "shell/shell.h"
#include "tests/windows/modal_driver.h"

namespace {

// The modal driver recognises the refusal box by this caption and records its text.
constexpr char kCaption[] = "Text File Field Definition";
// The refusal text the dialog shows when a selection runs over more than one line.
constexpr char kSingleLine[] = "Selected text must be on a single line";

// Four lines of different lengths; the fourth is "0123456789Sample BBS  555-0100  2400".
constexpr char kPreview[] =
    "first\r\n"
    "a somewhat longer second line\r\n"
    "\r\n"
    "0123456789Sample BBS  555-0100  2400\r\n"
    "tail";
// "first\r\n" is 7 characters, "a somewhat longer second line\r\n" is 29 + 2 = 31, and the empty
// third line is its own CR LF, 2: 40 in all.
constexpr DWORD kLine4 = 7 + 31 + 2;  // position of the fourth line's first character

// The dialog reads and writes process-wide state: it reads fileName and FieldDefinition, and
// writes activeField, FieldSelections and fieldDefAccepted. Each test sets that state up here
// before opening the dialog.
class FieldDefDialog : public ::testing::Test {
protected:
    void SetUp() override {
        appInstance = GetModuleHandleA(nullptr);
        std::strcpy(fileName, "Z:\\tmp\\LIST.TXT");
        // Six distinct nonzero values, 1 to 6, so a test can tell whether the dialog overwrote the
        // definition or left it alone.
        FieldDefinition = {1, 2, 3, 4, 5, 6};
        fieldDefAccepted = 0;
    }
    void TearDown() override {
        // Tests that destroy the dialog themselves set dialog_ to null, so it is not destroyed
        // twice here.
        if (dialog_) DestroyWindow(dialog_);
        fileName[0] = '\0';
    }
    // The dialog is created modeless from the "Field_Def" template, with the preview text as the
    // init parameter. Each SendMessage then runs the dialog procedure to completion before
    // returning, with no modal loop in the way.
    void Open(const char* preview = kPreview) {
        dialog_ =
            CreateDialogParamA(appInstance, "Field_Def", nullptr, FieldDefDlgProc, reinterpret_cast<LPARAM>(preview));
        // Without a display no window can be made, and the test is reported as skipped.
        if (!dialog_) GTEST_SKIP() << "no display: Wine creates no windows";
    }
    HWND Preview() { return GetDlgItem(dialog_, IDC_FD_PREVIEW); }
    // EM_SETSEL takes character offsets into the whole preview text, counting each CR LF as two.
    void Select(DWORD start, DWORD end) { SendMessageA(Preview(), EM_SETSEL, start, end); }
    // Reads back the edit control's current selection, as the dialog would see it when it stores a
    // sample.
    std::pair<DWORD, DWORD> Selection() {
        DWORD start = 0, end = 0;
        SendMessageA(Preview(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // A click on a radio button: it checks itself, then tells the dialog.
    void Click(int id) { SendDlgItemMessageA(dialog_, id, BM_CLICK, 0, 0); }
    // A bare WM_COMMAND with notification code 0 and no control handle, as a button press delivers
    // it.
    void Command(int id) { SendMessageA(dialog_, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    std::string Text(int id) {
        // Large enough for every preview used here, including the 600-character line.
        char buf[32000] = {};
        GetDlgItemTextA(dialog_, id, buf, sizeof buf);
        return buf;
    }
    // Walks the radio button ids from name to baud and returns the first one checked, or 0 if none
    // is. This relies on those ids being consecutive.
    int Checked() {
        for (int id = IDC_FD_NAME; id <= IDC_FD_BAUD; ++id)
            if (IsDlgButtonChecked(dialog_, id) == BST_CHECKED) return id;
        return 0;
    }
    HWND dialog_ = nullptr;
};

TEST_F(FieldDefDialog, OpensOnTheNameWithFileAndPreview) {
    Open();
    EXPECT_EQ(Checked(), IDC_FD_NAME);
    EXPECT_EQ(activeField, 0);
    EXPECT_EQ(Text(IDC_FD_PROMPT), "Select a string that represents the position of the name:");
    EXPECT_EQ(Text(IDC_FD_FILENAME), "Z:\\tmp\\LIST.TXT");
    EXPECT_EQ(Text(IDC_FD_PREVIEW), kPreview);
    // The preview must use the fixed-pitch system font so that character columns line up on screen
    // as they do in the file.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(Preview(), WM_GETFONT, 0, 0)), GetStockObject(SYSTEM_FIXED_FONT));
    // The values are unsigned, so a zero sum means every stored start and end is zero.
    for (const FieldSelectionPair& s : FieldSelections) EXPECT_EQ(s.start + s.end, 0);
}

// Without wrapping, the 600 x's stay one line, and the second line starts after them and the CR
// LF: 600 + 2 = 602.
TEST_F(FieldDefDialog, LongLinesAreNotWrapped) {
    std::string preview(600, 'x');
    preview += "\r\nsecond";
    Open(preview.c_str());
    EXPECT_EQ(SendMessageA(Preview(), EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(Preview(), EM_LINEINDEX, 1, 0), 602);
}

// Column and length are taken relative to the start of the sample's line: (40 + 10) − 40 = 10, and
// 18 − 10 = 8.
TEST_F(FieldDefDialog, SampleOnTheFourthLineGivesColumnAndLength) {
    Open();
    Select(kLine4 + 10, kLine4 + 18);  // its 11th to 18th character
    Command(IDC_FD_OK);
    EXPECT_EQ(fieldDefAccepted, 1);
    EXPECT_EQ(FieldDefinition.nameColumn, 10);
    EXPECT_EQ(FieldDefinition.nameLength, 8);
    EXPECT_EQ(FieldDefinition.phoneColumn + FieldDefinition.phoneLength, 0);
    EXPECT_EQ(FieldDefinition.baudColumn + FieldDefinition.baudLength, 0);
}

// The import ends a line at a lone LF or CR as at CR LF; the preview must show
// those lines and give the columns the import will cut at.
TEST_F(FieldDefDialog, AnyLineEndGivesTheColumnsOfTheCrLfTwin) {
    // Each preview is built with one kind of line end. The dialog must show it with CR LF, so the
    // offsets of kPreview apply unchanged.
    for (const char* eol : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(eol)));
        std::string preview = std::string("first") + eol + "a somewhat longer second line" + eol + eol +
                              "0123456789Sample BBS  555-0100  2400" + eol + "tail";
        Open(preview.c_str());
        EXPECT_EQ(Text(IDC_FD_PREVIEW), kPreview);
        EXPECT_EQ(SendMessageA(Preview(), EM_GETLINECOUNT, 0, 0), 5);
        Select(kLine4 + 10, kLine4 + 18);
        Command(IDC_FD_OK);
        EXPECT_EQ(FieldDefinition.nameColumn, 10);
        EXPECT_EQ(FieldDefinition.nameLength, 8);
        // Each round opens a fresh dialog, so the old one is destroyed and the handle cleared
        // before the next Open.
        DestroyWindow(dialog_);
        dialog_ = nullptr;
    }
}

// A radio click stores the current selection for the field that was active, then switches. A field
// with nothing stored shows an empty selection.
TEST_F(FieldDefDialog, EachButtonCollectsItsOwnField) {
    Open();
    Select(kLine4 + 10, kLine4 + 20);  // "Sample BBS"
    Click(IDC_FD_PHONE);
    EXPECT_EQ(activeField, 1);
    EXPECT_EQ(Text(IDC_FD_PROMPT), "Select a string that represents the position of the phone number:");
    EXPECT_EQ(Selection().first, Selection().second) << "nothing stored for the phone yet";
    Select(kLine4 + 22, kLine4 + 30);  // "555-0100"
    Click(IDC_FD_BAUD);
    EXPECT_EQ(Text(IDC_FD_PROMPT), "Select a string that represents the position of the baud rate:");
    // Offset 7 is the second line's first character, so the baud rate gets column 2 and length 8.
    Select(7 + 2, 7 + 10);  // the baud sample may sit on another line than the others
    Command(IDC_FD_OK);
    EXPECT_EQ(fieldDefAccepted, 1);
    const uint16_t got[] = {FieldDefinition.nameColumn,  FieldDefinition.nameLength, FieldDefinition.phoneColumn,
                            FieldDefinition.phoneLength, FieldDefinition.baudColumn, FieldDefinition.baudLength};
    // Name is 10..20, so 10 and 10; phone is 22..30, so 22 and 8; baud is 2..10 on line two, so 2
    // and 8.
    const uint16_t want[] = {10, 10, 22, 8, 2, 8};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << i;
}

// On a switch, the field's stored selection is put back in the preview, and a later sample
// overwrites it.
TEST_F(FieldDefDialog, StoredSelectionsAreShownAgainAndReplaced) {
    Open();
    // Offset 0 gives column 0 and length 5 on the first line.
    Select(0, 5);  // from the very first character
    Click(IDC_FD_PHONE);
    Select(kLine4 + 22, kLine4 + 30);
    Click(IDC_FD_NAME);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{5}));
    Click(IDC_FD_PHONE);
    EXPECT_EQ(Selection(), std::make_pair(kLine4 + 22, kLine4 + 30));
    Click(IDC_FD_BAUD);
    EXPECT_EQ(Selection().first, Selection().second) << "nothing stored for the baud rate";
    // A click with nothing selected keeps what the active field has stored.
    Click(IDC_FD_NAME);
    // Selects "0123" at the fourth line's start: column 0, length 4.
    Select(kLine4, kLine4 + 4);
    Click(IDC_FD_NAME);  // a new sample replaces the stored one
    Command(IDC_FD_OK);
    EXPECT_EQ(FieldDefinition.nameColumn, 0);
    EXPECT_EQ(FieldDefinition.nameLength, 4);
    EXPECT_EQ(FieldDefinition.phoneColumn, 22);
    EXPECT_EQ(FieldDefinition.phoneLength, 8);
    // The baud rate never received a sample, so its length stays zero.
    EXPECT_EQ(FieldDefinition.baudLength, 0);
}

// Name and phone samples are stored first, so the test can check that a refused click changes
// neither.
TEST_F(FieldDefDialog, SelectionOverTwoLinesIsRefused) {
    Open();
    Select(kLine4 + 10, kLine4 + 20);
    Click(IDC_FD_PHONE);
    Select(kLine4 + 22, kLine4 + 30);
    Click(IDC_FD_NAME);
    ModalDriver driver;
    // On a radio click: Name stays checked and active, nothing stored changes.
    driver.AnswerMessage(kCaption);
    // From offset 2 in "first", across its CR LF, into the second line.
    Select(2, 12);
    Click(IDC_FD_PHONE);
    ASSERT_EQ(driver.messages.size(), 1u);
    EXPECT_EQ(driver.messages[0], kSingleLine);
    EXPECT_EQ(Checked(), IDC_FD_NAME);
    EXPECT_EQ(activeField, 0);
    EXPECT_EQ(Text(IDC_FD_PROMPT), "Select a string that represents the position of the name:");
    // The stored name and phone samples are exactly those from before the refused click.
    EXPECT_EQ(FieldSelections[0].start, kLine4 + 10);
    EXPECT_EQ(FieldSelections[0].end, kLine4 + 20);
    EXPECT_EQ(FieldSelections[1].start, kLine4 + 22);

    // On OK: the dialog stays open and accepts nothing.  A selection that ends
    // just after a line break ends on the next line.
    driver.AnswerMessage(kCaption);
    // The fourth line is 36 characters, so kLine4 + 36 is its CR, and kLine4 + 38 is the first
    // character of "tail", on the fifth line.
    Select(kLine4 + 5, kLine4 + 38);
    Command(IDC_FD_OK);
    ASSERT_EQ(driver.messages.size(), 2u);
    EXPECT_EQ(driver.messages[1], kSingleLine);
    EXPECT_EQ(fieldDefAccepted, 0);
    // Still 1 from SetUp: the refused OK wrote nothing.
    EXPECT_EQ(FieldDefinition.nameColumn, 1);
    EXPECT_TRUE(IsWindow(dialog_));
}

// A phone sample is stored before Cancel, so there is something that could leak into the
// definition.
TEST_F(FieldDefDialog, CancelKeepsTheDefinition) {
    Open();
    Select(kLine4 + 10, kLine4 + 20);
    Click(IDC_FD_PHONE);
    Command(IDC_FD_CANCEL);
    EXPECT_EQ(fieldDefAccepted, 0);
    const uint16_t got[] = {FieldDefinition.nameColumn,  FieldDefinition.nameLength, FieldDefinition.phoneColumn,
                            FieldDefinition.phoneLength, FieldDefinition.baudColumn, FieldDefinition.baudLength};
    // The values 1 to 6 from SetUp, unchanged.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], i + 1);
}

// With no samples stored, every field is written as column 0 and length 0.
TEST_F(FieldDefDialog, OkWithoutSelectionGivesZeros) {
    Open();
    Command(IDC_FD_OK);
    EXPECT_EQ(fieldDefAccepted, 1);
    const uint16_t got[] = {FieldDefinition.nameColumn,  FieldDefinition.nameLength, FieldDefinition.phoneColumn,
                            FieldDefinition.phoneLength, FieldDefinition.baudColumn, FieldDefinition.baudLength};
    for (uint16_t v : got) EXPECT_EQ(v, 0);
}

// The service the text import calls, as a real modal dialog.
TEST_F(FieldDefDialog, RunsModallyAndEndsOnOkOrEscape) {
    // RunFieldDefinitionDialog gives no handle to test, so a throwaway popup checks beforehand
    // that windows can be made at all.
    HWND probe = CreateWindowA("STATIC", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, appInstance, nullptr);
    if (!probe) GTEST_SKIP() << "no display: Wine creates no windows";
    DestroyWindow(probe);
    {
        ModalDriver driver;
        // The callback runs inside the dialog's modal loop once the caption appears. Offsets
        // kLine4 + 32 to + 36 cover "2400": column 32, length 4.
        driver.When(kCaption, [](HWND dialog) {
            SendDlgItemMessageA(dialog, IDC_FD_PREVIEW, EM_SETSEL, kLine4 + 32, kLine4 + 36);
            SendMessageA(dialog, WM_COMMAND, IDC_FD_OK, 0);
        });
        RunFieldDefinitionDialog(nullptr, kPreview);
        // AllDone confirms that the callback actually ran.
        EXPECT_TRUE(driver.AllDone());
        EXPECT_EQ(fieldDefAccepted, 1);
        EXPECT_EQ(FieldDefinition.nameColumn, 32);
        EXPECT_EQ(FieldDefinition.nameLength, 4);
    }
    fieldDefAccepted = 0;
    {
        ModalDriver driver;
        // IDCANCEL is the command the Escape key sends to a dialog.
        driver.When(kCaption, [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
        RunFieldDefinitionDialog(nullptr, kPreview);
        EXPECT_TRUE(driver.AllDone());
        EXPECT_EQ(fieldDefAccepted, 0);
        // Still 32 from the first run: cancelling leaves the definition as it was.
        EXPECT_EQ(FieldDefinition.nameColumn, 32);
    }
}

}  // namespace
