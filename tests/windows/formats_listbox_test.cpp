// The directory readers and writers on the real Windows file and list calls.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/dos/formats.h"
#include "model/entrytable.h"
#include "platform/win32/win32_handles.h"

namespace {

// Each test gets its own folder under the temporary directory, emptied and removed afterwards.
class FormatsOnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEntryTable();
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        folder_ = std::string(temp) + "dm_formats_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder_.c_str(), nullptr);
    }
    void TearDown() override {
        ReleaseTable();
        if (list_) DestroyWindow(list_);
        ResetEntryTable();
        // RemoveDirectoryA removes only an empty folder, so every file found is deleted first.
        for (const std::string& name : Files()) DeleteFileA((folder_ + "\\" + name).c_str());
        RemoveDirectoryA(folder_.c_str());
        fileName[0] = '\0';
    }
    // Every name in the folder except the "." and ".." entries, so a test can count what saving
    // left behind.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((folder_ + "\\*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            if (std::strcmp(found.cFileName, ".") && std::strcmp(found.cFileName, ".."))
                names.push_back(found.cFileName);
        } while (FindNextFileA(h, &found));
        FindClose(h);
        return names;
    }
    std::string Path(const char* name) const { return folder_ + "\\" + name; }
    // A failed ASSERT here returns from Put only; the test body goes on.
    static void Put(const std::string& path, const std::vector<unsigned char>& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Returns an empty vector if the file cannot be opened.
    static std::vector<unsigned char> Get(const std::string& path) {
        std::vector<unsigned char> bytes;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return bytes;
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
        return bytes;
    }

    std::string folder_;
    HWND list_ = nullptr;
};

// A Telix file of n entries named "E0", "E1", ...
std::vector<unsigned char> TelixFile(int n) {
    // A 64-byte header followed by n 86-byte entries. The count goes into byte 6 alone, so n must
    // stay below 256.
    std::vector<unsigned char> file = {0x1A, 0x29, 0x2B, 0x2E, 1, 0, static_cast<unsigned char>(n), 0};
    file.resize(64, 0);
    for (int i = 0; i < n; ++i) {
        std::vector<unsigned char> entry(86, 0);
        // A limit of 25 keeps each name and its terminator in the entry's first bytes.
        std::snprintf(reinterpret_cast<char*>(entry.data()), 25, "E%d", i);
        entry[42] = 4;    // 9600
        entry[67] = 'Z';  // Zmodem
        file.insert(file.end(), entry.begin(), entry.end());
    }
    return file;
}

// 120 entries, filled into a real list box without integral height, which must end up with one
// item per record.
TEST_F(FormatsOnWindows, TelixFileFillsARealListBox) {
    list_ = CreateWindowA("LISTBOX", nullptr, WS_POPUP | LBS_EXTENDEDSEL | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 0,
                          0, 200, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!list_) GTEST_SKIP() << "no display: Wine creates no windows";
    entryTable.entryList = ToListRef(list_);
    Put(Path("DIR.FON"), TelixFile(120));
    std::strcpy(fileName, Path("DIR.FON").c_str());
    ReadTelixFile(nullptr);
    ASSERT_EQ(entryTable.entryCount, 120);
    EXPECT_EQ(SendMessageA(list_, LB_GETCOUNT, 0, 0), 120);
    // EntryAt pointers are used only while the table is locked.
    TableLock lock;
    EXPECT_STREQ(EntryAt(0)->name, "E0");
    EXPECT_STREQ(EntryAt(119)->name, "E119");
    // The reader translates the file's codes: baud byte 4 is read as baudCode 6, and protocol 'Z'
    // as 8.
    EXPECT_EQ(EntryAt(119)->baudCode, 6);
    EXPECT_EQ(EntryAt(119)->protocolCode, 8);
}

TEST_F(FormatsOnWindows, SavingReplacesTheOldFileAndLeavesNoTemporaryFile) {
    Put(Path("DIR.FON"), TelixFile(3));
    std::strcpy(fileName, Path("DIR.FON").c_str());
    ReadTelixFile(nullptr);
    ASSERT_EQ(entryTable.entryCount, 3);

    // The old file, 40000 bytes, is larger than the output, so leftover bytes would show that it
    // was written over in place rather than replaced.
    Put(Path("OUT.DIR"), std::vector<unsigned char>(40000, 0xEE));
    std::strcpy(fileName, Path("OUT.DIR").c_str());
    WriteProcommPlusFile(nullptr);
    std::vector<unsigned char> written = Get(Path("OUT.DIR"));
    // 15050 rather than 40000: nothing of the old file survives.
    ASSERT_EQ(written.size(), 15050u);
    // The first entry's name starts at offset 250.
    EXPECT_EQ(std::string(written.begin() + 250, written.begin() + 252), "E0");
    EXPECT_EQ(Files().size(), 2u);  // DIR.FON and OUT.DIR only
}

// The replacement keeps what the old file had: its attributes.  A file planted
// under the temporary name is left alone, never written through.
TEST_F(FormatsOnWindows, SavingKeepsAttributesAndLeavesPlantedFilesAlone) {
    Put(Path("DIR.FON"), TelixFile(3));
    std::strcpy(fileName, Path("DIR.FON").c_str());
    ReadTelixFile(nullptr);
    ASSERT_EQ(entryTable.entryCount, 3);

    const std::string out = Path("OUT.DIR");
    Put(out, std::vector<unsigned char>(10, 0xEE));
    // A file already sitting under the temporary name the writer would use.
    Put(out + ".dm0.tmp", {'k', 'e', 'e', 'p'});
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesA(out.c_str(), kept));
    // Some file systems keep no hidden flag; the check makes no sense there.
    if (GetFileAttributesA(out.c_str()) != kept) GTEST_SKIP() << "this file system keeps no attributes";
    std::strcpy(fileName, out.c_str());
    WriteProcommPlusFile(nullptr);
    EXPECT_EQ(Get(out).size(), 15050u);
    EXPECT_EQ(GetFileAttributesA(out.c_str()), kept);
    EXPECT_EQ(Get(out + ".dm0.tmp"), (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));
    // DIR.FON, OUT.DIR and the planted file: the writer used another temporary name and removed
    // it.
    EXPECT_EQ(Files().size(), 3u);
    // Cleared so that TearDown can delete the file as a plain one.
    SetFileAttributesA(out.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A device cannot be replaced by a renamed file: it takes the bytes in place.
TEST_F(FormatsOnWindows, SavingToADeviceWritesInPlace) {
    Put(Path("DIR.FON"), TelixFile(3));
    std::strcpy(fileName, Path("DIR.FON").c_str());
    ReadTelixFile(nullptr);
    ASSERT_EQ(entryTable.entryCount, 3);
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    // With the folder current, any temporary file made beside the relative name "NUL" would land
    // in folder_ and show up in Files().
    SetCurrentDirectoryA(folder_.c_str());
    std::strcpy(fileName, "NUL");
    WriteTelixFile(nullptr);
    // Restored before the check, so later tests run from the directory they started in.
    SetCurrentDirectoryA(folder);
    EXPECT_EQ(Files(), std::vector<std::string>{"DIR.FON"}) << "a temporary file was left beside the device";
}

}  // namespace
