// Today's lists through File Open and Save As, with the real common dialogs
// and the program's own dialogs answered from inside their modal loops.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/dos/formats.h"
#include "formats/lists/phonebook.h"
#include "model/entrytable.h"
#include "pipeline/convert.h"
#include "platform/win32/win32_handles.h"
#include "resources/dialogids.h"
#include "shell/shell.h"
#include "tests/windows/modal_driver.h"

namespace {

constexpr int kFileNameEdit = 0x47C;
constexpr int kFileTypeCombo = 0x470;

// Three entries: one a Telix phone field holds, one whose address is longer
// than the field, one DOSBox's modem cannot dial at all.
constexpr char kList[] =
    "[Short Telnet]\n"
    "\tAddress=bbs.ok.org\n"
    "\tConnectionType=Telnet\n"
    "[Long Address BBS]\n"
    "\tAddress=a-very-long-host-name.example.org\n"
    "\tConnectionType=Telnet\n"
    "\tPort=2323\n"
    "[SSH Only]\n"
    "\tAddress=ssh.example.org\n"
    "\tConnectionType=SSH\n";

std::string ReadAll(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

std::string Text(HWND dialog, int id) {
    wchar_t text[8192] = {};
    GetDlgItemTextW(dialog, id, text, 8192);
    char utf8[8192 * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

void ChooseType(HWND dialog, int index) {
    HWND types = GetDlgItem(dialog, kFileTypeCombo);
    SendMessageA(types, CB_SETCURSEL, index, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
}

class ListFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEntryTable();
        shellState.appInstance = GetModuleHandleA(nullptr);
        owner_ =
            CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, shellState.appInstance, nullptr);
        list_ = CreateWindowA("LISTBOX", nullptr, WS_POPUP | LBS_EXTENDEDSEL | LBS_OWNERDRAWFIXED, 0, 0, 100, 100,
                              nullptr, nullptr, shellState.appInstance, nullptr);
        if (!owner_ || !list_) GTEST_SKIP() << "no display: Wine creates no windows";
        entryTable.entryList = ToListRef(list_);
        savedIndex_ = shellState.filterIndex;
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        dir_ = std::string(temp) + "dm_lists_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(dir_.c_str(), nullptr);
        listPath_ = dir_ + "syncterm.lst";
        FILE* f = std::fopen(listPath_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(kList, f);
        std::fclose(f);
    }
    void TearDown() override {
        ReleaseTable();
        ForgetOpenedList();
        if (list_) DestroyWindow(list_);
        if (owner_) DestroyWindow(owner_);
        ResetEntryTable();
        shellState.filterIndex = savedIndex_;
        fileName[0] = '\0';
        for (const char* name : {"syncterm.lst", "SAVED.LST", "EDITED.LST", "TELIX.FON", "phonebook.txt"})
            DeleteFileA((dir_ + name).c_str());
        RemoveDirectoryA(dir_.c_str());
    }

    // The list opened as SyncTERM without the dialog, its losses acknowledged.
    void OpenTheList() {
        ModalDriver driver;
        driver.When("What Is Lost", [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
        ASSERT_TRUE(OpenPath(owner_, listPath_.c_str(), OpenIndexOf(dialmorph::FindType("syncterm"))));
        ASSERT_TRUE(driver.AllDone());
    }

    // Answers the Save As dialog: `typeLabel` under `name` in the folder.
    void SaveAs(const char* typeLabel, const std::string& name, ModalDriver& driver) {
        driver.When("Save As", [this, typeLabel, name](HWND dialog) {
            HWND types = GetDlgItem(dialog, kFileTypeCombo);
            const auto at = SendMessageA(types, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(typeLabel));
            ChooseType(dialog, static_cast<int>(at));
            SetDlgItemTextA(dialog, kFileNameEdit, (dir_ + name).c_str());
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
    }

    std::vector<DirEntry> Table() {
        std::vector<DirEntry> records;
        TableLock lock;
        for (int32_t i = 0; i < entryTable.entryCount; ++i) records.push_back(*EntryAt(i));
        return records;
    }

    HWND owner_ = nullptr;
    HWND list_ = nullptr;
    uint32_t savedIndex_ = 1;
    std::string dir_, listPath_;
};

// File > Open lists the design's four types first, exactly as they were, then
// today's lists and All files; a list chosen under All files is told by its
// contents, narrowed as the command line narrows it to DOS entries, and what
// is lost is shown (the full report behind Details) before the entries.
TEST_F(ListFiles, OpenTellsAListByItsContentsNarrowsItAndSaysWhatIsLost) {
    ReleaseTable();
    ModalDriver driver;
    std::vector<std::string> types;
    driver.When("Open", [&](HWND dialog) {
        HWND combo = GetDlgItem(dialog, kFileTypeCombo);
        const auto count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[128] = {};
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            types.push_back(text);
        }
        ChooseType(dialog, static_cast<int>(count - 1));
        SetDlgItemTextA(dialog, kFileNameEdit, listPath_.c_str());
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    std::string told, details;
    int32_t entriesWhileTold = -1;
    driver.When("What Is Lost", [&](HWND dialog) {
        told = Text(dialog, IDC_LL_TEXT);
        entriesWhileTold = entryTable.entryCount;
        PostMessageA(dialog, WM_COMMAND, IDC_LL_DETAILS, 0);
    });
    driver.When("Details", [&](HWND dialog) {
        details = Text(dialog, IDC_LD_TEXT);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        // Back in the first dialog, which ends with OK.
        driver.When("What Is Lost", [](HWND losses) { PostMessageA(losses, WM_COMMAND, IDOK, 0); });
    });
    FileOpen(owner_);
    ASSERT_TRUE(driver.AllDone());

    ASSERT_GE(types.size(), 10u);
    const std::vector<std::string> design = {"Procomm (*.DIR)", "Procomm Plus (*.DIR)", "Telix (*.FON)",
                                             "Text (*.TXT)"};
    EXPECT_EQ(std::vector<std::string>(types.begin(), types.begin() + 4), design);
    for (const char* label : {"SyncTERM (syncterm.lst)", "Qodem (fonebook.txt)", "Telnet BBS Guide (bbslist.csv)",
                              "Dialmorph CSV (*.csv)", "Dialmorph JSON (*.json)"})
        EXPECT_NE(std::find(types.begin(), types.end(), label), types.end()) << label;
    EXPECT_EQ(types.back(), "All files (*.*)");

    EXPECT_EQ(entriesWhileTold, 0) << "the losses come before the entries";
    EXPECT_NE(told.find("syncterm.lst"), std::string::npos) << told;
    EXPECT_NE(told.find("1 address does not fit the phone field (17 characters)"), std::string::npos) << told;
    EXPECT_NE(told.find("1 entry is left out"), std::string::npos) << told;
    EXPECT_EQ(told.find("--"), std::string::npos) << "no command line options in the window: " << told;
    EXPECT_NE(details.find("'SSH Only': left out"), std::string::npos) << details;
    EXPECT_NE(details.find("summary: 3 entries"), std::string::npos) << details;
    EXPECT_NE(details.find("\r\n"), std::string::npos) << "one report line a line in the edit control";

    EXPECT_EQ(shellState.filterIndex, OpenIndexOf(dialmorph::FindType("syncterm"))) << "offered next time";
    EXPECT_STRCASEEQ(fileName, listPath_.c_str());
    const std::vector<DirEntry> table = Table();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(ListCount(ToListRef(list_)), 2);
    EXPECT_STREQ(table[0].name, "Short Telnet");
    EXPECT_STREQ(table[0].phone, "bbs.ok.org");
    EXPECT_STREQ(table[1].name, "Long Address BBS");
    EXPECT_STREQ(table[1].phone, "") << "a cut address would dial another machine";
}

// A file given at start or dropped is told by the pipeline's detector too.
TEST_F(ListFiles, OpenPathTellsTheListTypeFromTheContents) {
    EXPECT_EQ(DetectFileType(listPath_.c_str()), OpenIndexOf(dialmorph::FindType("syncterm")));
    const std::string renamed = dir_ + "TELIX.FON";  // a name that says otherwise
    ASSERT_TRUE(CopyFileA(listPath_.c_str(), renamed.c_str(), FALSE));
    EXPECT_EQ(DetectFileType(renamed.c_str()), OpenIndexOf(dialmorph::FindType("syncterm")));
    EXPECT_EQ(DetectFileType(DM_FIXTURES "/e2e_three.fon"), 3u);
}

// A file of another type opened as a list gives no empty directory but a word
// on what its contents look like.
TEST_F(ListFiles, ADirectoryOpenedAsAListIsRefusedWithWhatItLooksLike) {
    ModalDriver driver;
    driver.AnswerMessage("Read List");
    EXPECT_FALSE(OpenPath(owner_, DM_FIXTURES "/e2e_three.fon", OpenIndexOf(dialmorph::FindType("syncterm"))));
    ASSERT_TRUE(driver.AllDone());
    ASSERT_EQ(driver.messages.size(), 1u);
    EXPECT_NE(driver.messages[0].find("No entries were found in e2e_three.fon reading it as SyncTERM"),
              std::string::npos)
        << driver.messages[0];
    EXPECT_NE(driver.messages[0].find("look like Telix (*.FON)"), std::string::npos) << driver.messages[0];
    EXPECT_EQ(entryTable.entryBlock, 0u);
}

// Save As a list: while the table is the list as opened, the list itself is
// written (nothing the DOS entries could not hold is lost); once edited, the
// table's records are.  Either way the pipeline reads the file back.
TEST_F(ListFiles, SaveAsSyncTermWritesAListThePipelineReadsBack) {
    OpenTheList();
    {
        ModalDriver driver;
        SaveAs("SyncTERM (syncterm.lst)", "SAVED.LST", driver);
        FileSaveAs(owner_);
        ASSERT_TRUE(driver.AllDone());
    }
    EXPECT_STRCASEEQ(fileName, (dir_ + "SAVED.LST").c_str());
    EXPECT_EQ(shellState.filterIndex, OpenIndexOf(dialmorph::FindType("syncterm")));
    dialmorph::Entries back;
    ASSERT_TRUE(dialmorph::Read(*dialmorph::FindType("syncterm"), ReadAll(dir_ + "SAVED.LST"), {}, back).ok());
    ASSERT_EQ(back.wide.size(), 3u);
    EXPECT_EQ(back.wide[0].name, "Short Telnet");
    EXPECT_EQ(back.wide[0].address, "bbs.ok.org");
    EXPECT_EQ(back.wide[1].address, "a-very-long-host-name.example.org");
    EXPECT_EQ(back.wide[1].port, 2323u);
    EXPECT_EQ(back.wide[2].connection, "ssh");

    {
        TableLock lock;
        std::strcpy(EntryAt(0)->name, "Renamed");
    }
    {
        ModalDriver driver;
        SaveAs("SyncTERM (syncterm.lst)", "EDITED.LST", driver);
        FileSaveAs(owner_);
        ASSERT_TRUE(driver.AllDone());
    }
    dialmorph::Entries edited;
    ASSERT_TRUE(dialmorph::Read(*dialmorph::FindType("syncterm"), ReadAll(dir_ + "EDITED.LST"), {}, edited).ok());
    ASSERT_EQ(edited.wide.size(), 2u) << "the table's two records";
    EXPECT_EQ(edited.wide[0].name, "Renamed");
    EXPECT_EQ(edited.wide[0].address, "bbs.ok.org");
    EXPECT_EQ(edited.wide[1].name, "Long Address BBS");
}

// Saving as Telix while an address does not fit the phone field offers a
// DOSBox phone book beside the directory: accepted, both are written with the
// command line's numbering (the long address gets a number the book maps to
// it); declined, the design's writer saves the directory alone.
TEST_F(ListFiles, SaveAsTelixWritesThePhoneBookWhenAccepted) {
    struct Case {
        const char* what;
        bool accept;
        const char* bookBefore;  // nullptr: no book yet
    };
    const Case cases[] = {
        {"declined", false, nullptr},
        {"a new book", true, nullptr},
        {"an existing book keeps its number", true, "5550123 a-very-long-host-name.example.org:2323\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bookPath = dir_ + "phonebook.txt";
        if (c.bookBefore) {
            FILE* f = std::fopen(bookPath.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs(c.bookBefore, f);
            std::fclose(f);
        }
        OpenTheList();
        ModalDriver driver;
        std::string question, proposedBook;
        SaveAs("Telix (*.FON)", "TELIX.FON", driver);
        driver.When("Write Telix File", [&](HWND box) {
            question = Text(box, 0xFFFF);
            PostMessageA(box, WM_COMMAND, c.accept ? IDYES : IDNO, 0);
            if (c.accept)
                driver.When("Save DOSBox Phone Book", [&](HWND dialog) {
                    proposedBook = Text(dialog, kFileNameEdit);
                    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                    // What the directory could not take, once both are written.
                    driver.AnswerMessage("Write Telix File");
                });
        });
        FileSaveAs(owner_);
        ASSERT_TRUE(driver.AllDone());
        EXPECT_EQ(question,
                  "1 addresses do not fit the phone field. Write a DOSBox phone book (phonebook.txt) beside it?");

        DirectoryRead fon = ParseTelix(ReadAll(dir_ + "TELIX.FON"));
        ASSERT_EQ(fon.error, 0);
        ASSERT_EQ(fon.records.size(), 2u);
        const std::string bookBytes = ReadAll(bookPath);
        if (!c.accept) {
            EXPECT_TRUE(bookBytes.empty()) << "no book when declined";
            EXPECT_STREQ(fon.records[1].phone, "");
        } else {
            EXPECT_NE(proposedBook.find("phonebook.txt"), std::string::npos) << proposedBook;
            ASSERT_EQ(driver.messages.size(), 1u);
            EXPECT_NE(driver.messages[0].find("1 entry is left out"), std::string::npos) << driver.messages[0];
            if (c.bookBefore) {
                EXPECT_STREQ(fon.records[1].phone, "5550123");
                EXPECT_EQ(bookBytes.rfind(c.bookBefore, 0), 0u) << "the book is added to:\n" << bookBytes;
            }
            PhoneBookReadResult book = ParsePhoneBook(bookBytes);
            size_t found = 0;
            for (const auto& line : book.lines)
                if (line.address == "a-very-long-host-name.example.org:2323")
                    found += line.number == fon.records[1].phone;
            EXPECT_EQ(found, 1u) << "the record's number maps to its address once:\n"
                                 << bookBytes << "record: " << fon.records[1].phone;
        }
        EXPECT_STRCASEEQ(fileName, (dir_ + "TELIX.FON").c_str());
        ReleaseTable();
        ListReset(ToListRef(list_));
        DeleteFileA((dir_ + "TELIX.FON").c_str());
        DeleteFileA(bookPath.c_str());
    }
}

// An edited table is saved from its records: an address that fits Telix's
// phone field but not Procomm's goes to the phone book as well.
TEST_F(ListFiles, SaveAsProcommNumbersAnAddressTooLongForItsField) {
    OpenTheList();
    {
        TableLock lock;
        std::strcpy(EntryAt(0)->phone, "bbs.seventeen.org");  // 17 characters
    }
    ModalDriver driver;
    std::string question;
    SaveAs("Procomm (*.DIR)", "PROCOMM.DIR", driver);
    driver.When("Write Procomm File", [&](HWND box) {
        question = Text(box, 0xFFFF);
        PostMessageA(box, WM_COMMAND, IDYES, 0);
        driver.When("Save DOSBox Phone Book", [&](HWND dialog) {
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            driver.AnswerMessage("Write Procomm File");  // what Procomm's fields do not hold
        });
    });
    FileSaveAs(owner_);
    ASSERT_TRUE(driver.AllDone());
    EXPECT_EQ(question.rfind("1 addresses do not fit", 0), 0u) << question;
    DirectoryRead dir = ParseProcomm(ReadAll(dir_ + "PROCOMM.DIR"));
    ASSERT_EQ(dir.error, 0);
    ASSERT_GE(dir.records.size(), 2u);
    EXPECT_STREQ(dir.records[0].name, "Short Telnet");
    EXPECT_STREQ(dir.records[1].name, "Long Address BBS");
    const std::string bookBytes = ReadAll(dir_ + "phonebook.txt");
    bool found = false;
    for (const auto& line : ParsePhoneBook(bookBytes).lines)
        found = found || (line.address == "bbs.seventeen.org" && line.number == dir.records[0].phone);
    EXPECT_TRUE(found) << bookBytes << "record: " << dir.records[0].phone;
    DeleteFileA((dir_ + "PROCOMM.DIR").c_str());
}

}  // namespace
