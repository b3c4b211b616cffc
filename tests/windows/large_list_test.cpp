// Directories beyond what a 16-bit index reaches, built as a user builds them
// (a text import, a paste), in the real main window and list box: the list
// mirrors the table through view switches, Delete removes exactly the record
// whose item was chosen, and distant items draw their own records.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/dos/formats.h"
#include "formats/dos/textimport.h"
#include "platform/win32/win32_handles.h"
#include "resources/dialogids.h"
#include "resources/resource.h"
#include "tests/windows/modal_driver.h"
#include "tests/windows/shell_fixture.h"

namespace {

std::string TempPath(const char* name) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    return std::string(temp) + "dm_large_" + std::to_string(GetCurrentProcessId()) + "_" + name;
}

// The name of record i as both ways of building give it.
std::string NameOf(int32_t i) {
    char name[16];
    std::snprintf(name, sizeof name, "N%-6d", static_cast<int>(i));
    return name;
}

class LargeList : public ShellWindows {
protected:
    void TearDown() override {
        for (const std::string& path : files_) DeleteFileA(path.c_str());
        ShellWindows::TearDown();
    }

    // File, Open of a text list of n lines, the name marked on the first line.
    void ImportText(int32_t n) {
        std::string path = TempPath("LIST.TXT");
        files_.push_back(path);
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        for (int32_t i = 0; i < n; ++i) std::fprintf(f, "%s%s", i ? "\r\n" : "", NameOf(i).c_str());
        std::fclose(f);
        std::strcpy(fileName, path.c_str());
        ModalDriver driver;
        driver.When("Text File Field Definition", [](HWND dialog) {
            SendDlgItemMessageA(dialog, IDC_FD_PREVIEW, EM_SETSEL, 0, 7);
            SendMessageA(dialog, WM_COMMAND, IDC_FD_OK, 0);
        });
        ReadTextFile(ToWindowRef(mainWindow));
        ASSERT_TRUE(driver.AllDone());
    }

    // n records on the clipboard, as Copy in another instance leaves them.
    void PutRecords(int32_t n) {
        HGLOBAL records = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(n) * kEntrySize + 4);
        HGLOBAL count = GlobalAlloc(GMEM_MOVEABLE, 4);
        ASSERT_TRUE(records && count);
        auto* slots = static_cast<DirEntry*>(GlobalLock(records));
        for (int32_t i = 0; i < n; ++i) {
            std::strcpy(slots[i].name, NameOf(i).c_str());
            slots[i].baudCode = 6;
        }
        GlobalUnlock(records);
        std::memcpy(GlobalLock(count), &n, 4);
        GlobalUnlock(count);
        ASSERT_TRUE(OpenClipboard(mainWindow));
        EmptyClipboard();
        SetClipboardData(recordClipFormat, records);
        SetClipboardData(countClipFormat, count);
        CloseClipboard();
    }

    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        TableLock lock;
        for (int32_t i = 0; i < entryTable.entryCount; ++i) names.emplace_back(EntryAt(i)->name);
        return names;
    }

    static int32_t Items() { return static_cast<int32_t>(SendMessageA(List(), LB_GETCOUNT, 0, 0)); }

    // Item i drawn into a canvas as the list asks for it.
    std::vector<uint32_t> DrawItem(int32_t i) {
        PixelCanvas canvas(200, lineHeight >= 16 ? lineHeight : 16);
        DRAWITEMSTRUCT request = {};
        request.CtlType = ODT_LISTBOX;
        request.CtlID = ID_ENTRYLIST;
        request.itemID = static_cast<UINT>(i);
        request.itemAction = ODA_DRAWENTIRE;
        request.hwndItem = List();
        request.hDC = canvas.dc();
        request.rcItem = {0, 0, canvas.width(), canvas.height()};
        DrawEntryItem(&request);
        return canvas.Pixels();
    }

    std::vector<std::string> files_;
};

TEST_F(LargeList, MirrorDeleteAndDrawingAtEverySize) {
    for (int32_t n : {32767, 32768, 40000, 70000}) {
        for (bool byImport : {true, false}) {
            SCOPED_TRACE(std::to_string(n) + (byImport ? " imported" : " pasted"));
            ListReset(ToListRef(List()));
            ReleaseTable();
            if (byImport) {
                ImportText(n);
            } else {
                PutRecords(n);
                SendMessageA(mainWindow, WM_COMMAND, IDM_PASTE, 0);
            }
            Pump();
            ASSERT_EQ(entryTable.entryCount, n);
            std::vector<std::string> expected = Names();
            ASSERT_EQ(expected.back(), NameOf(n - 1));

            SendMessageA(mainWindow, WM_COMMAND, IDM_VIEW_LONG, 0);
            SendMessageA(mainWindow, WM_COMMAND, IDM_VIEW_SHORT, 0);
            Pump();
            ASSERT_EQ(Items(), n);

            // Far items draw their own records: the same pixels as that record
            // drawn as item 1, and not those of item 1's own record.
            listHasFocus = 1;
            for (int32_t distant : {40000, 65541}) {
                if (distant >= n) continue;
                SCOPED_TRACE(distant);
                std::vector<uint32_t> before = DrawItem(1);
                {
                    TableLock lock;
                    std::swap(*EntryAt(1), *EntryAt(distant));
                }
                std::vector<uint32_t> direct = DrawItem(1);
                {
                    TableLock lock;
                    std::swap(*EntryAt(1), *EntryAt(distant));
                }
                EXPECT_NE(direct, before);
                EXPECT_EQ(DrawItem(distant), direct);
            }

            // Last, middle, first: each Delete removes exactly its record.
            for (int32_t item : {n - 1, n / 2, 0}) {
                SCOPED_TRACE(item);
                ListSetSel(ToListRef(List()), false, -1);
                ListSetSel(ToListRef(List()), true, item);
                SendMessageA(mainWindow, WM_COMMAND, IDM_DELETE, 0);
                expected.erase(expected.begin() + item);
                ASSERT_EQ(entryTable.entryCount, static_cast<int32_t>(expected.size()));
                ASSERT_EQ(Items(), entryTable.entryCount);
                ASSERT_EQ(Names(), expected);
            }

            // The saved file holds the table (a Telix file holds 32,767 at most).
            std::string out = TempPath("OUT.FON");
            files_.push_back(out);
            std::strcpy(fileName, out.c_str());
            ModalDriver driver;
            if (expected.size() > 32767) driver.AnswerMessage("Write Telix File");
            WriteTelixFile(ToWindowRef(mainWindow));
            ListReset(ToListRef(List()));
            ReleaseTable();
            ReadTelixFile(ToWindowRef(mainWindow));
            expected.resize(std::min<size_t>(expected.size(), 32767));
            EXPECT_EQ(Names(), expected);
        }
    }
}

// A list driven out of step with the table: the selection no longer names the
// records the user saw, so Cut, Copy, Delete and Paste leave the table alone.
TEST_F(LargeList, CommandsChangeNothingWhileTheListDisagrees) {
    Load(10);
    const std::vector<std::string> before = Names();
    PutRecords(1);
    for (bool fewer : {true, false}) {
        SCOPED_TRACE(fewer ? "fewer items" : "more items");
        if (fewer) {
            SendMessageA(List(), LB_DELETESTRING, 9, 0);
            SendMessageA(List(), LB_DELETESTRING, 8, 0);
        } else {
            while (Items() < 12) ListAddItem(ToListRef(List()));
        }
        ListSetSel(ToListRef(List()), true, -1);
        for (UINT command : {IDM_CUT, IDM_COPY, IDM_DELETE, IDM_PASTE}) {
            SendMessageA(mainWindow, WM_COMMAND, command, 0);
            EXPECT_EQ(entryTable.entryCount, 10) << command;
            EXPECT_EQ(Names(), before) << command;
        }
        EXPECT_EQ(ListSelCount(ToListRef(List())), Items()) << "the selection stays";
        ListReset(ToListRef(List()));
        for (int32_t i = 0; i < 10; ++i) ListAddItem(ToListRef(List()));
    }
    // The clipboard still holds what it held: Cut and Copy put nothing there.
    ASSERT_TRUE(OpenClipboard(mainWindow));
    HANDLE records = GetClipboardData(recordClipFormat);
    EXPECT_EQ(records ? GlobalSize(records) : 0, kEntrySize + 4);
    CloseClipboard();
}

}  // namespace
