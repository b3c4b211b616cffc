// Cut, Copy and Paste through the real clipboard, and the blocks as another
// process sees them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/editcmds.h"
#include "model/entrytable.h"
#include "platform/win32/win32_handles.h"

namespace {

// Reads the whole file in 4096-byte chunks; a file that cannot be opened yields an empty vector,
// which then fails any comparison with the expected bytes.
std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    unsigned char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return bytes;
}

class RealClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEntryTable();
        HINSTANCE instance = GetModuleHandleA(nullptr);
        owner_ =
            CreateWindowA("STATIC", "clipboard owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
        // The owner window is needed both to open the clipboard and to parent the list, so without
        // one the test is skipped rather than failed.
        if (!owner_) GTEST_SKIP() << "no display: Wine creates no windows";
        list_ = CreateWindowA("LISTBOX", nullptr,
                              WS_POPUP | LBS_EXTENDEDSEL | LBS_MULTIPLESEL | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT,
                              0, 0, 200, 200, owner_, nullptr, instance, nullptr);
        ASSERT_NE(list_, nullptr);
        // The edit commands act on entryTable.entryList, so the real list box stands in for the
        // program's entry list.
        entryTable.entryList = ToListRef(list_);
        // Sets recordClipFormat and countClipFormat, which Copy, Paste and the checks below all
        // use.
        RegisterEntryClipFormats();
    }
    void TearDown() override {
        ReleaseTable();
        // The clipboard is shared by the whole session, so it is emptied here and no test sees
        // blocks left by an earlier one.
        if (owner_ && OpenClipboard(owner_)) {
            EmptyClipboard();
            CloseClipboard();
        }
        if (list_) DestroyWindow(list_);
        if (owner_) DestroyWindow(owner_);
        ResetEntryTable();
    }

    // n records named "E<i>", every other byte of each record set as well, so
    // that the blocks can be checked as whole images.
    void Load(int32_t n) {
        entryTable.entryBlock = MemAlloc(static_cast<uint32_t>(n) * kEntrySize, true);
        TableLock lock;
        for (int32_t i = 0; i < n; ++i) {
            auto* bytes = reinterpret_cast<unsigned char*>(EntryAt(i));
            // Fills each byte from offset 8 up to reserved with i + b, wrapping modulo 256 (record
            // 3, byte 10 holds 13), so a record shifted or truncated by even one byte no longer
            // matches its image; the name is written over afterwards.
            for (uint32_t b = 8; b < offsetof(DirEntry, reserved); ++b) bytes[b] = static_cast<unsigned char>(i + b);
            std::snprintf(EntryAt(i)->name, 8, "E%d", i);
            ListAddItem(ToListRef(list_));
        }
        entryTable.entryCount = n;
    }
    // The full kEntrySize bytes of record i, copied while the table is locked.
    std::vector<unsigned char> Image(int32_t i) {
        TableLock lock;
        auto* p = reinterpret_cast<const unsigned char*>(EntryAt(i));
        return std::vector<unsigned char>(p, p + kEntrySize);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        TableLock lock;
        for (int32_t i = 0; i < entryTable.entryCount; ++i) names.emplace_back(EntryAt(i)->name);
        return names;
    }
    void Select(std::initializer_list<int> items) {
        // Index -1 clears every selection first, so only the listed items end up selected.
        ListSetSel(ToListRef(list_), false, -1);
        for (int i : items) ListSetSel(ToListRef(list_), true, i);
    }

    HWND owner_ = nullptr;
    HWND list_ = nullptr;
};

TEST_F(RealClipboard, CopyThenPaste) {
    Load(7);
    Select({2, 5});
    CmdEditCopy(ToWindowRef(owner_));
    EXPECT_TRUE(IsClipboardFormatAvailable(recordClipFormat));
    EXPECT_TRUE(IsClipboardFormatAvailable(countClipFormat));
    EXPECT_EQ(GetClipboardOwner(), owner_);
    // Copy leaves the selection as it was.
    EXPECT_EQ(ListSelCount(ToListRef(list_)), 2);

    Select({3});
    CmdEditPaste(ToWindowRef(owner_));

    // The two copied records go in after the selected item 3, at 4 and 5, and the old E4 to E6
    // move down two places (E5 from 5 to 7), giving 7 + 2 = 9 items.
    EXPECT_EQ(Names(), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E2", "E5", "E4", "E5", "E6"}));
    EXPECT_EQ(Image(4), Image(2));
    EXPECT_EQ(Image(5), Image(7));
    EXPECT_EQ(SendMessageA(list_, LB_GETCOUNT, 0, 0), 9);
    EXPECT_EQ(ListSelCount(ToListRef(list_)), 1);
    EXPECT_GT(SendMessageA(list_, LB_GETSEL, 3, 0), 0);
    EXPECT_TRUE(IsClipboardFormatAvailable(recordClipFormat)) << "Paste leaves the blocks";
}

TEST_F(RealClipboard, CutThenPasteIntoAnEmptyTable) {
    Load(600);
    std::vector<std::vector<unsigned char>> before;
    for (int32_t i = 0; i < 600; ++i) before.push_back(Image(i));
    // Index -1 selects all 600 items, so Cut removes every record.
    ListSetSel(ToListRef(list_), true, -1);
    CmdEditCut(ToWindowRef(owner_));
    EXPECT_EQ(entryTable.entryCount, 0);
    EXPECT_EQ(SendMessageA(list_, LB_GETCOUNT, 0, 0), 0);
    // Frees the emptied table, so Paste must build the table anew from the clipboard blocks alone.
    ReleaseTable();

    CmdEditPaste(ToWindowRef(owner_));

    ASSERT_EQ(entryTable.entryCount, 600);
    for (int32_t i = 0; i < 600; ++i) ASSERT_EQ(Image(i), before[static_cast<size_t>(i)]) << i;
}

TEST_F(RealClipboard, AnotherProcessReadsTheBlocksByteForByte) {
    Load(7);
    std::vector<unsigned char> expected = Image(2);
    std::vector<unsigned char> five = Image(5);
    expected.insert(expected.end(), five.begin(), five.end());
    // The record block holds the selected images in selection order, then four zero bytes.
    expected.insert(expected.end(), 4, 0);
    Select({2, 5});
    CmdEditCopy(ToWindowRef(owner_));

    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string helper = exe;
    // The helper is looked for beside this test executable.
    helper = helper.substr(0, helper.find_last_of("\\/") + 1) + "clip_dump.exe";
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // The process id in the folder name keeps concurrent runs apart.
    std::string folder = std::string(temp) + "dm_clip_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);

    // CreateProcessA may modify its command line, so it gets the string's writable buffer rather
    // than a literal.
    std::string command = "\"" + helper + "\" \"" + folder + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA(helper.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        << "cannot start " << helper;
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    // Preset to a non-zero value, so a failed GetExitCodeProcess cannot pass as success.
    DWORD exitCode = 99;
    GetExitCodeProcess(pi.hProcess, &exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    ASSERT_EQ(exitCode, 0u) << "clip_dump failed";

    std::vector<unsigned char> records = ReadFileBytes(folder + "\\zolk.bin");
    std::vector<unsigned char> count = ReadFileBytes(folder + "\\zolkcnt.bin");
    DeleteFileA((folder + "\\zolk.bin").c_str());
    DeleteFileA((folder + "\\zolkcnt.bin").c_str());
    RemoveDirectoryA(folder.c_str());

    EXPECT_EQ(records, expected);
    // The count block is a 32-bit little-endian 2, one for each copied record.
    EXPECT_EQ(count, (std::vector<unsigned char>{2, 0, 0, 0}));
}

}  // namespace
