// What a Windows user expects of the desktop program, with its real windows:
// the clipboard's text, a dropped file, the keys and their menu texts, the
// long view's titles and hidden passwords, and drawing at a higher DPI.
#include <shlobj.h>

#include <cstring>
#include <string>

#include "formats/dos/formats.h"
#include "resources/dialogids.h"
#include "resources/resource.h"
#include "tests/windows/modal_driver.h"
#include "tests/windows/shell_fixture.h"

namespace {

using Desktop = ShellWindows;

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            text = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

// Copy puts the selected entries on the clipboard as text as well: a header,
// then one tab-separated line per entry, in the chosen code page.  The
// password goes there only while passwords are shown.  Paste still takes only
// the records: text alone leaves it greyed.
TEST_F(Desktop, CopyPutsTabSeparatedTextBesideTheRecords) {
    Load(3);
    {
        TableLock lock;
        DirEntry& e = *EntryAt(2);
        std::strcpy(e.name, "Caf\x82\tBBS");
        std::strcpy(e.phone, "555-0100");
        std::strcpy(e.lastCall, "930415");
        std::strcpy(e.password, "secret");
        e.totalCalls = 12;
        e.dataBitsCode = 4;  // 8
        e.baudCode = 4;
        e.protocolCode = 8;
        e.terminalCode = 4;
    }
    ListSetSel(ToListRef(List()), true, 0);
    ListSetSel(ToListRef(List()), true, 2);
    SendMessageW(shellState.mainWindow, WM_COMMAND, IDM_COPY, 0);
    std::wstring text = ClipboardText();
    const std::wstring header =
        L"Name\tPhone\tSettings\tLast Call\tCalls\tProtocol\tTerminal\tPassword\tScript\tBaud\r\n";
    ASSERT_EQ(text.substr(0, header.size()), header);
    std::wstring rows = text.substr(header.size());
    EXPECT_EQ(rows.substr(0, 3), L"E0\t");
    size_t second = rows.find(L"\r\n") + 2;
    EXPECT_EQ(rows.substr(second), L"Caf\x00E9 BBS\t555-0100\t8-1-N\t930415\t12\tZmodem\tANSI-BBS\t\t\t2400\r\n")
        << "a tab inside a name would split the row; the password stays hidden";
    EXPECT_TRUE(IsClipboardFormatAvailable(recordClipFormat)) << "the records are there too";

    shellState.showPasswords = true;
    SendMessageW(shellState.mainWindow, WM_COMMAND, IDM_COPY, 0);
    EXPECT_NE(ClipboardText().find(L"\tsecret\t"), std::wstring::npos);

    ASSERT_TRUE(OpenClipboard(shellState.mainWindow));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    std::memcpy(GlobalLock(block), L"abc", 8);
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    HMENU menu = GetMenu(shellState.mainWindow);
    SendMessageW(shellState.mainWindow, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_TRUE(GetMenuState(menu, IDM_PASTE, MF_BYCOMMAND) & MF_GRAYED);
}

// The keys a Windows user tries: Ctrl+X, C, V and A beside the design's own,
// and the menus say so.
TEST_F(Desktop, CtrlKeysWorkAndTheMenusShowThem) {
    ACCEL keys[32];
    int n = CopyAcceleratorTableW(shellState.accelTable, keys, 32);
    auto has = [&](WORD key, WORD command) {
        for (int i = 0; i < n; ++i)
            if (keys[i].key == key && keys[i].cmd == command &&
                (keys[i].fVirt & (FVIRTKEY | FCONTROL)) == (FVIRTKEY | FCONTROL))
                return true;
        return false;
    };
    EXPECT_TRUE(has('X', IDM_CUT));
    EXPECT_TRUE(has('C', IDM_COPY));
    EXPECT_TRUE(has('V', IDM_PASTE));
    EXPECT_TRUE(has('A', IDM_SELECTALL));
    const struct {
        UINT command;
        const char* keys;
    } shown[] = {{IDM_CUT, "Shift+Del, Ctrl+X"},
                 {IDM_COPY, "Ctrl+Ins, Ctrl+C"},
                 {IDM_PASTE, "Shift+Ins, Ctrl+V"},
                 {IDM_SELECTALL, "Ctrl+A"}};
    for (const auto& s : shown) {
        char text[64] = {};
        GetMenuStringA(GetMenu(shellState.mainWindow), s.command, text, sizeof text, MF_BYCOMMAND);
        std::string item = text;
        EXPECT_EQ(item.substr(item.find('\t') + 1), s.keys) << item;
    }

    // Ctrl+A as the message loop turns it into a command.
    Load(4);
    MSG msg = {List(), WM_KEYDOWN, 'A', 0x001E0001, 0, {}};
    BYTE state[256] = {};
    GetKeyboardState(state);
    BYTE pressed[256];
    std::memcpy(pressed, state, sizeof pressed);
    pressed[VK_CONTROL] = 0x80;
    SetKeyboardState(pressed);
    EXPECT_TRUE(TranslateAcceleratorW(shellState.mainWindow, shellState.accelTable, &msg));
    SetKeyboardState(state);
    EXPECT_EQ(ListSelCount(ToListRef(List())), 4);
}

// A file dropped on the window opens as File > Open would, its type told from
// its contents; the title then names it.
TEST_F(Desktop, ADroppedFileOpensAndNamesTheWindow) {
    std::string path = DM_FIXTURES "/e2e_three.fon";
    std::wstring wide = L"Z:";
    for (char c : path) wide += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    const size_t bytes = sizeof(DROPFILES) + (wide.size() + 2) * sizeof(wchar_t);
    HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), wide.c_str(), wide.size() * sizeof(wchar_t));
    GlobalUnlock(drop);
    SendMessageW(shellState.mainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    EXPECT_EQ(entryTable.entryCount, 3);
    EXPECT_EQ(ListCount(ToListRef(List())), 3);
    EXPECT_EQ(shellState.filterIndex, 3u) << "read as Telix";
    wchar_t title[128] = {};
    GetWindowTextW(shellState.mainWindow, title, 128);
    EXPECT_STREQ(title, L"e2e_three.fon - Dialmorph");
    fileName[0] = '\0';
}

// A file whose type neither its contents nor its name tell is not read as
// anything: the user is told, naming the file, and the list stays as it was.
TEST_F(Desktop, AFileOfNoKnownTypeIsNotGuessed) {
    Load(2);
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string path = std::string(temp) + "dm_unknown.bin";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a directory", f);
    std::fclose(f);
    ModalDriver driver;
    driver.AnswerMessage("Dialmorph");
    EXPECT_FALSE(OpenPath(shellState.mainWindow, path.c_str(), 0));
    ASSERT_EQ(driver.messages.size(), 1u);
    EXPECT_NE(driver.messages[0].find("dm_unknown.bin"), std::string::npos) << driver.messages[0];
    EXPECT_EQ(entryTable.entryCount, 2);
    DeleteFileA(path.c_str());
}

// A file that cannot be opened is named in the message, with the system's
// reason; the list is empty afterwards, as after any failed Open.
TEST_F(Desktop, AFileThatCannotBeOpenedIsNamedWithTheReason) {
    Load(2);
    const std::string path = "Z:\\no such folder\\\xE6\x97\xA5\xE6\x9C\xAC.fon";  // UTF-8 of 日本
    ModalDriver driver;
    driver.AnswerMessage("Read Telix File");
    EXPECT_FALSE(OpenPath(shellState.mainWindow, path.c_str(), 3));
    ASSERT_EQ(driver.messages.size(), 1u);
    const std::string& message = driver.messages[0];
    EXPECT_EQ(message.rfind("Unable to open file\n", 0), 0u) << message;
    EXPECT_NE(message.find("no such folder"), std::string::npos) << message;
    EXPECT_GT(message.size(), std::string("Unable to open file\nZ:\\no such folder\\??.fon\n").size())
        << "the system's reason follows: " << message;
    EXPECT_EQ(entryTable.entryCount, 0);
    EXPECT_EQ(ListCount(ToListRef(List())), 0);
}

int InkColumns(const PixelCanvas& c, int from, int to, uint32_t background) {
    int columns = 0;
    for (int x = from; x < to && x < c.width(); ++x)
        for (int y = 0; y < c.height(); ++y)
            if (c.At(x, y) != background) {
                ++columns;
                break;
            }
    return columns;
}

void DrawItem(PixelCanvas& canvas, int index) {
    DRAWITEMSTRUCT request = {};
    request.CtlType = ODT_LISTBOX;
    request.CtlID = ID_ENTRYLIST;
    request.itemID = static_cast<UINT>(index);
    request.itemAction = ODA_DRAWENTIRE;
    request.hDC = canvas.dc();
    request.rcItem = {0, 0, canvas.width(), canvas.height()};
    canvas.Fill(GetSysColor(COLOR_WINDOW));
    DrawEntryItem(&request);
}

// The long view has titles over its columns that scroll sideways with it;
// passwords show as bullets unless View > Show Passwords; a name of 25 wide
// letters stops before the phone column.
TEST_F(Desktop, LongViewTitlesHiddenPasswordsAndNamesThatStayInTheirColumn) {
    Load(3);
    SendMessageW(shellState.mainWindow, WM_COMMAND, IDM_VIEW_LONG, 0);
    Pump();
    ASSERT_NE(shellState.columnHeader, nullptr);
    EXPECT_TRUE(IsWindowVisible(shellState.columnHeader));
    EXPECT_EQ(ChildRect(shellState.columnHeader).top, 0);
    EXPECT_EQ(ChildRect(List()).top, ChildRect(shellState.columnHeader).bottom) << "the list starts under the titles";
    RECT client;
    GetClientRect(shellState.mainWindow, &client);
    SendMessageW(shellState.mainWindow, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    EXPECT_EQ(ChildRect(List()).top, HeaderHeight());

    // The titles as painted: ink at the start of each column.
    auto titles = [&] {
        RECT r;
        GetClientRect(shellState.columnHeader, &r);
        PixelCanvas canvas(r.right, r.bottom);
        SendMessageW(shellState.columnHeader, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        RedrawWindow(shellState.columnHeader, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(shellState.columnHeader);
        BitBlt(canvas.dc(), 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
        ReleaseDC(shellState.columnHeader, dc);
        return canvas.Pixels();
    };
    std::vector<uint32_t> before = titles();
    const uint32_t face = SysPixel(COLOR_BTNFACE);
    int inked = 0;
    for (uint32_t p : before) inked += p != face && p != SysPixel(COLOR_BTNSHADOW);
    EXPECT_GT(inked, 50) << "the titles are drawn";
    SendMessageW(List(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
    if (GetScrollPos(List(), SB_HORZ) > 0) {
        EXPECT_NE(titles(), before) << "the titles follow the list sideways";
    }

    const int d = shellState.digitWidth;
    PixelCanvas canvas(Scaled(20) + 120 * d, ItemHeight());
    const uint32_t window = SysPixel(COLOR_WINDOW);
    auto passwordColumn = [&](const char* password) {
        {
            TableLock lock;
            std::strcpy(EntryAt(0)->password, password);
        }
        DrawItem(canvas, 0);
        std::vector<uint32_t> cells;
        for (int x = Scaled(20) + 88 * d; x < Scaled(20) + 102 * d; ++x)
            for (int y = 0; y < canvas.height(); ++y) cells.push_back(canvas.At(x, y));
        return cells;
    };
    std::vector<uint32_t> shortOne = passwordColumn("ab"), longOne = passwordColumn("secret99");
    EXPECT_EQ(shortOne, longOne) << "hidden passwords all look alike";
    EXPECT_NE(shortOne, passwordColumn("")) << "a password shows as bullets";
    shellState.showPasswords = true;
    EXPECT_NE(passwordColumn("ab"), passwordColumn("secret99")) << "View > Show Passwords shows them";
    shellState.showPasswords = false;

    {
        TableLock lock;
        std::strcpy(EntryAt(0)->name, "WWWWWWWWWWWWWWWWWWWWWWWWW");
        EntryAt(0)->phone[0] = '\0';
    }
    DrawItem(canvas, 0);
    const int phone = Scaled(20) + 25 * d;
    EXPECT_EQ(InkColumns(canvas, phone - 1, phone + 18 * d, window), 0) << "the name ran into the phone column";
    EXPECT_GT(InkColumns(canvas, Scaled(20), phone, window), 20 * d) << "the name fills its column";
}

// At 144 DPI the badges grow with the text, the status bar holds its text,
// and the items are tall enough for both.
TEST_F(Desktop, AtHigherDpiBadgesStatusBarAndItemsGrow) {
    ResetShellState();
    Pump();
    shellState.dpi = 144;
    ASSERT_TRUE(InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL));
    Pump();
    Load(1);
    {
        TableLock lock;
        std::strcpy(EntryAt(0)->name, "");
        EntryAt(0)->baudCode = 11;  // 115.2: ink across the whole tile
    }
    EXPECT_GE(ItemHeight(), 24);
    EXPECT_EQ(SendMessageW(List(), LB_GETITEMHEIGHT, 0, 0), ItemHeight());
    PixelCanvas canvas(80, ItemHeight());
    DrawItem(canvas, 0);
    const uint32_t window = SysPixel(COLOR_WINDOW);
    EXPECT_GT(InkColumns(canvas, 3 + 16, 3 + 24, window), 0) << "the badge is drawn 24 pixels wide";

    RECT client;
    GetClientRect(shellState.mainWindow, &client);
    RECT bar = ChildRect(shellState.statusBar), list = ChildRect(List());
    const int shown = client.bottom - bar.top;
    EXPECT_GE(shown, 33) << "22 rows at 96 DPI";
    HDC dc = GetDC(shellState.statusBar);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    ReleaseDC(shellState.statusBar, dc);
    EXPECT_GE(shown, tm.tmHeight + 6) << "the text and its frame fit in the bar";
    EXPECT_LE(list.bottom, bar.top);
}

// The program says it is DPI-aware, so the system does not stretch it blurred.
TEST(Manifest, DeclaresDpiAwareness) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr);
    const char* text = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    std::string manifest(text, SizeofResource(nullptr, found));
    EXPECT_NE(manifest.find("<dpiAware"), std::string::npos);
    EXPECT_NE(manifest.find(">true<"), std::string::npos);
}

// At 96 DPI every label of the Entry Data dialog shows whole, and so does a
// whole last-call date in its box.
TEST_F(Desktop, EntryDataShowsEveryLabelAndTheWholeDate) {
    Load(1);
    entryTable.editIndex = 0;
    HWND dialog = CreateDialogParamW(shellState.appInstance, L"Entry_Data", shellState.mainWindow, EntryDataDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, font);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[16] = {}, text[64] = {};
        GetClassNameA(child, cls, sizeof cls);
        GetWindowTextA(child, text, sizeof text);
        RECT r;
        GetClientRect(child, &r);
        SIZE size;
        if (lstrcmpiA(cls, "Static") == 0 && text[0]) {
            GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
            EXPECT_LE(size.cx, r.right) << "label \"" << text << "\" is cut";
        }
        if (GetDlgCtrlID(child) == IDC_ED_LASTCALL) {
            GetTextExtentPoint32A(dc, "888888", 6, &size);
            DWORD margins = static_cast<DWORD>(SendMessageW(child, EM_GETMARGINS, 0, 0));
            EXPECT_LE(size.cx + LOWORD(margins) + HIWORD(margins), r.right) << "the date is cut";
        }
    }
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    DestroyWindow(dialog);
}

}  // namespace
