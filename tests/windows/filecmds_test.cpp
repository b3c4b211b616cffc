// File Open and Save As with the real common dialogs, answered from inside
// their modal loops.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "formats/dos/formats.h"
#include "model/entrytable.h"
#include "platform/win32/win32_handles.h"
#include "shell/shell.h"
#include "tests/windows/modal_driver.h"

namespace {

// Control ids from the common file dialog template: the file name box and the file type list.
constexpr int kFileNameEdit = 0x47C;
constexpr int kFileTypeCombo = 0x470;

// An absolute POSIX path is put on Wine's Z: drive, with its slashes turned round: "/tmp/a.txt"
// becomes "Z:\tmp\a.txt".
std::string WinPath(std::string path) {
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// An owner window, plus an owner-drawn list box with extended selection bound to the entry table,
// as the main window's list would be.
class FileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEntryTable();
        appInstance = GetModuleHandleA(nullptr);
        owner_ = CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, appInstance, nullptr);
        list_ = CreateWindowA("LISTBOX", nullptr, WS_POPUP | LBS_EXTENDEDSEL | LBS_OWNERDRAWFIXED, 0, 0, 100, 100,
                              nullptr, nullptr, appInstance, nullptr);
        if (!owner_ || !list_) GTEST_SKIP() << "no display: Wine creates no windows";
        entryTable.entryList = ToListRef(list_);
        // The file commands change the global filterIndex, so it is restored in TearDown.
        savedIndex_ = filterIndex;
    }
    void TearDown() override {
        ReleaseTable();
        if (list_) DestroyWindow(list_);
        if (owner_) DestroyWindow(owner_);
        ResetEntryTable();
        filterIndex = savedIndex_;
        fileName[0] = '\0';
    }
    // A zeroed block of n entries and n list items, keeping the list count equal to entryCount.
    void Load(int32_t n) {
        entryTable.entryBlock = MemAlloc(static_cast<uint32_t>(n) * kEntrySize, true);
        for (int32_t i = 0; i < n; ++i) ListAddItem(ToListRef(list_));
        entryTable.entryCount = n;
    }
    // CB_GETCURSEL is zero-based, while filterIndex counts types from 1.
    static int SelectedType(HWND dialog) {
        return static_cast<int>(SendDlgItemMessageA(dialog, kFileTypeCombo, CB_GETCURSEL, 0, 0)) + 1;
    }
    static std::string ShownName(HWND dialog) {
        char name[MAX_PATH] = {};
        GetDlgItemTextA(dialog, kFileNameEdit, name, sizeof name);
        return name;
    }

    HWND owner_ = nullptr;
    HWND list_ = nullptr;
    uint32_t savedIndex_ = 1;
};

// A cancelled Open must leave the loaded table untouched and forget the old file name.
TEST_F(FileCommands, CancelledOpenKeepsTheDirectoryButNotTheName) {
    Load(3);
    std::strcpy(fileName, "Z:\\tmp\\OLD.FON");
    filterIndex = 3;
    ModalDriver driver;
    int type = 0;
    std::string shown = "?";
    // Posting the cancel lets the dialog handle it in its own loop after this callback returns.
    driver.When("Open", [&](HWND dialog) {
        type = SelectedType(dialog);
        shown = ShownName(dialog);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    FileOpen(owner_);
    ASSERT_TRUE(driver.AllDone());
    EXPECT_EQ(type, 3) << "the dialog starts on the type chosen last";
    EXPECT_EQ(shown, "");
    EXPECT_EQ(fileName[0], '\0');
    EXPECT_EQ(entryTable.entryCount, 3);
    EXPECT_NE(entryTable.entryBlock, 0u);
    EXPECT_EQ(ListCount(ToListRef(list_)), 3);
}

// The old table of five is released even though the text reader's own dialog is cancelled.
TEST_F(FileCommands, ConfirmedOpenEmptiesTheTableBeforeTheReader) {
    Load(5);
    std::string path = WinPath(DM_FIXTURES "/e2e_list.txt");
    ModalDriver driver;
    driver.When("Open", [&](HWND dialog) {
        HWND types = GetDlgItem(dialog, kFileTypeCombo);
        // CB_SETCURSEL sends no notification, so CBN_SELENDOK is sent by hand for the dialog to
        // register index 3, the fourth type.
        SendMessageA(types, CB_SETCURSEL, 3, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        SetDlgItemTextA(dialog, kFileNameEdit, path.c_str());
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    // The text reader shows its dialog; cancelling it ends the import quietly.
    driver.When("Text File Field Definition", [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    FileOpen(owner_);
    ASSERT_TRUE(driver.AllDone());
    EXPECT_EQ(filterIndex, 4u);
    EXPECT_STRCASEEQ(fileName, path.c_str());
    // The block is gone and the count and list are empty, though no records were read.
    EXPECT_EQ(entryTable.entryBlock, 0u);
    EXPECT_EQ(entryTable.entryCount, 0);
    EXPECT_EQ(ListCount(ToListRef(list_)), 0);
}

// After a text import, filterIndex is 4, but Save As must offer type 3 instead.
TEST_F(FileCommands, SaveAsAfterAnImportStartsOnTelix) {
    Load(2);
    filterIndex = 4;
    std::strcpy(fileName, "Z:\\tmp\\LIST.TXT");
    ModalDriver driver;
    int type = 0;
    std::string shown;
    driver.When("Save As", [&](HWND dialog) {
        type = SelectedType(dialog);
        shown = ShownName(dialog);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    FileSaveAs(owner_);
    ASSERT_TRUE(driver.AllDone());
    EXPECT_EQ(type, 3);
    // The list's name with the offered type's extension, never the list itself.
    EXPECT_NE(shown.find("LIST.FON"), std::string::npos) << shown;
    // The proposed name may not be the imported text list itself.
    EXPECT_EQ(shown.find("LIST.TXT"), std::string::npos) << shown;
    // Cancelled: the next Open still offers Text, the name is the list's.
    EXPECT_EQ(filterIndex, 4u);
    // A cancelled Save As keeps the list's name.
    EXPECT_STREQ(fileName, "Z:\\tmp\\LIST.TXT");
    EXPECT_EQ(entryTable.entryCount, 2) << "Save As leaves the table alone";
    EXPECT_TRUE(IsWindow(owner_)) << "the program must not close";
}

// The text list is written as the user's file, to prove that Save As writes the .FON beside it and
// leaves it alone.
TEST_F(FileCommands, SaveAsAfterAnImportWritesTheProposedTelixFile) {
    Load(2);
    filterIndex = 4;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // The process id keeps the temporary name distinct between concurrent runs.
    const std::string list = std::string(temp) + "dm_saveas_" + std::to_string(GetCurrentProcessId()) + ".txt";
    // Drops ".txt" and appends ".FON", the name Save As is expected to propose.
    const std::string fon = list.substr(0, list.size() - 4) + ".FON";
    FILE* f = std::fopen(list.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("the user's list\r\n", f);
    std::fclose(f);
    std::strcpy(fileName, list.c_str());
    ModalDriver driver;
    driver.When("Save As", [&](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
    FileSaveAs(owner_);
    ASSERT_TRUE(driver.AllDone());
    // A confirmed save records Telix, type 3, as the type chosen last.
    EXPECT_EQ(filterIndex, 3u);
    EXPECT_STRCASEEQ(fileName, fon.c_str());
    f = std::fopen(list.c_str(), "rb");
    char line[64] = {};
    ASSERT_NE(f, nullptr);
    std::fgets(line, sizeof line, f);
    std::fclose(f);
    EXPECT_STREQ(line, "the user's list\r\n") << "the text list was overwritten";
    f = std::fopen(fon.c_str(), "rb");
    EXPECT_NE(f, nullptr) << "no Telix file written";
    if (f) std::fclose(f);
    DeleteFileA(list.c_str());
    DeleteFileA(fon.c_str());
}

}  // namespace
