// Paths as the desktop program meets them: names outside the ANSI code page,
// and symbolic links of the Unix side, which Wine shows on its Z: drive.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/dos/formats.h"
#include "model/entrytable.h"
#include "platform/win32/widepath.h"
#include "shell/shell.h"
#include "tests/windows/modal_driver.h"

namespace {

// Gives an empty vector when the file cannot be opened, so a missing file and an empty file look
// the same; otherwise it reads 4096-byte chunks until ReadFile fails or reports zero bytes at end
// of file.
std::vector<unsigned char> ReadBytes(const std::wstring& path) {
    std::vector<unsigned char> bytes;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    unsigned char buf[4096];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) bytes.insert(bytes.end(), buf, buf + got);
    CloseHandle(h);
    return bytes;
}

// CREATE_ALWAYS truncates an existing file or makes a new one; the written count is not checked,
// and a failed ASSERT only returns from this helper while the calling test carries on.
void WriteBytes(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(h);
}

// A Telix file of n entries named "E0", "E1", ...
std::vector<unsigned char> TelixFile(int n) {
    // The count goes in byte 6 and the header is padded to 64 bytes, then each entry adds 86 bytes
    // with its name in the first 25; for example, n = 3 gives 64 + 3 * 86 = 322 bytes.
    std::vector<unsigned char> file = {0x1A, 0x29, 0x2B, 0x2E, 1, 0, static_cast<unsigned char>(n), 0};
    file.resize(64, 0);
    for (int i = 0; i < n; ++i) {
        std::vector<unsigned char> entry(86, 0);
        std::snprintf(reinterpret_cast<char*>(entry.data()), 25, "E%d", i);
        entry[42] = 4;
        file.insert(file.end(), entry.begin(), entry.end());
    }
    return file;
}

// Skips "." and ".." but keeps subfolders and hidden files, in the order FindNextFileW returns
// them; a missing folder gives an empty list.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (std::wcscmp(found.cFileName, L".") && std::wcscmp(found.cFileName, L"..")) names.push_back(found.cFileName);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

class Paths : public ::testing::Test {
protected:
    void SetUp() override { ResetEntryTable(); }
    // Clearing fileName keeps the next test from reading or writing a path left over from this
    // one.
    void TearDown() override {
        ReleaseTable();
        ResetEntryTable();
        fileName[0] = '\0';
    }
    // The readers and writers are called with nullptr and work on fileName, so this stores the
    // UTF-8 form there; size < sizeof leaves room for the terminator copied by size + 1.
    static void Point(const std::wstring& path) {
        std::string utf8 = Utf8Path(path.c_str());
        ASSERT_LT(utf8.size(), sizeof fileName);
        std::memcpy(fileName, utf8.c_str(), utf8.size() + 1);
    }
};

// "/a/b" as Wine reaches it: "Z:\a\b".
std::wstring OnZ(const char* unixPath) {
    // For example, "/tmp/d/links/A.FON" becomes "Z:\tmp\d\links\A.FON".
    std::wstring path = L"Z:" + WidePath(unixPath);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

// Saving onto a link writes the file it points at and leaves the link a link:
// replacing the link with a plain file would leave the real directory stale.
TEST_F(Paths, SavingOntoASymbolicLinkWritesItsTarget) {
    const std::wstring link = OnZ(DM_LINKS "/links/TELIX.FON");
    const std::wstring target = OnZ(DM_LINKS "/target/PHONE.FON");
    WriteBytes(target, {'o', 'l', 'd'});
    // The target's bytes read back through the link only if the link exists and leads there.
    if (ReadBytes(link) != std::vector<unsigned char>{'o', 'l', 'd'})
        GTEST_SKIP() << "no symbolic link here (the build makes one on the Unix side)";
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    SetFileAttributesW(target.c_str(), kept);
    // The attribute check at the end runs only if this filesystem kept the attributes just set.
    const bool keepsAttributes = GetFileAttributesW(target.c_str()) == kept;

    WriteBytes(OnZ(DM_LINKS "/links/IN.FON"), TelixFile(3));
    Point(OnZ(DM_LINKS "/links/IN.FON"));
    ReadTelixFile(nullptr);
    // The input is deleted at once so that the links folder holds only the link when it is listed
    // at the end.
    DeleteFileW(OnZ(DM_LINKS "/links/IN.FON").c_str());
    ASSERT_EQ(entryTable.entryCount, 3);

    const std::wstring plain = OnZ(DM_LINKS "/links/PLAIN.FON");
    Point(plain);
    // Saving the same table to a plain file gives the bytes the link's target must hold
    // afterwards.
    WriteTelixFile(nullptr);
    const std::vector<unsigned char> expected = ReadBytes(plain);
    DeleteFileW(plain.c_str());
    ASSERT_FALSE(expected.empty());

    Point(link);
    WriteTelixFile(nullptr);
    std::vector<unsigned char> written = ReadBytes(target);
    EXPECT_EQ(written, expected) << "the file the link points at holds the directory";
    EXPECT_EQ(ReadBytes(link), written) << "the link still leads to it";
    // Writing through the link again proves it is still a link, not a copy.
    WriteBytes(target, {'n', 'e', 'w'});
    EXPECT_EQ(ReadBytes(link), (std::vector<unsigned char>{'n', 'e', 'w'})) << "the link became a plain file";
    // Saving must not drop the hidden and archive bits the target had before.
    if (keepsAttributes) {
        EXPECT_EQ(GetFileAttributesW(target.c_str()) & kept, kept);
    }
    // Restores normal attributes so the target is left as an ordinary file for later runs.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Each folder must hold exactly one file, so any temporary or backup file left by the save
    // fails these checks.
    EXPECT_EQ(FilesIn(OnZ(DM_LINKS "/target")), std::vector<std::wstring>{L"PHONE.FON"});
    EXPECT_EQ(FilesIn(OnZ(DM_LINKS "/links")), std::vector<std::wstring>{L"TELIX.FON"});
}

// A name outside the ANSI code page opens, and saves, by the wide file calls.
TEST_F(Paths, NamesOutsideTheAnsiCodePageOpenAndSave) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps runs that happen at the same time from sharing a folder.
    const std::wstring folder = std::wstring(temp) + L"dm_\x65E5\x672C\x8A9E_" + std::to_wstring(GetCurrentProcessId());
    // CreateDirectoryW fails if the folder already exists, so a leftover folder stops the test
    // here.
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring in = folder + L"\\\x65E5\x672C\x8A9E.fon", out = folder + L"\\\x00C9t\x00E9\x0416.fon";
    WriteBytes(in, TelixFile(4));
    Point(in);
    ReadTelixFile(nullptr);
    EXPECT_EQ(entryTable.entryCount, 4);
    Point(out);
    WriteTelixFile(nullptr);
    // The table is emptied so that the count checked below comes only from reading the saved file
    // back.
    ReleaseTable();
    Point(out);
    ReadTelixFile(nullptr);
    EXPECT_EQ(entryTable.entryCount, 4) << "the saved file reads back";
    DeleteFileW(in.c_str());
    DeleteFileW(out.c_str());
    // RemoveDirectoryW fails on a folder that still has files in it.
    EXPECT_TRUE(RemoveDirectoryW(folder.c_str())) << "a file was left behind";
}

// The Open dialog hands such a name on whole: the reader finds the file.
TEST_F(Paths, TheOpenDialogTakesANameOutsideTheAnsiCodePage) {
    // Without a display this window is null and the test is skipped.
    HWND owner = CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (!owner) GTEST_SKIP() << "no display: Wine creates no windows";
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring in =
        std::wstring(temp) + L"\x65E5\x672C\x8A9E" + std::to_wstring(GetCurrentProcessId()) + L".fon";
    WriteBytes(in, TelixFile(2));
    // The old filter index is restored after the dialog has run.
    const uint32_t savedIndex = shellState.filterIndex;
    shellState.filterIndex = 3;
    // The driver's timer fires inside the dialog's modal loop, while FileOpen is still blocked.
    ModalDriver driver;
    driver.When("Open", [&](HWND dialog) {
        SetDlgItemTextW(dialog, 0x47C, in.c_str());
        // Posting lets the timer callback return before the dialog handles OK and ends its modal
        // loop.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    FileOpen(owner);
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(entryTable.entryCount, 2);
    // fileName must convert back to exactly the wide path that was chosen in the dialog.
    EXPECT_EQ(WidePath(fileName), in);
    shellState.filterIndex = savedIndex;
    DeleteFileW(in.c_str());
    DestroyWindow(owner);
}

}  // namespace
