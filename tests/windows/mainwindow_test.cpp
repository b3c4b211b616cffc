// The main window, its menu state, layout and status bar, with the real windows.
#include <cstring>
#include <functional>
#include <string>

#include "resources/resource.h"
#include "tests/windows/modal_driver.h"
#include "tests/windows/shell_fixture.h"

namespace {

using MainWindow = ShellWindows;

TEST_F(MainWindow, StartsEmptyInTheShortViewWithAGapAboveTheStatusBar) {
    char title[64];
    GetWindowTextA(shellState.mainWindow, title, sizeof title);
    EXPECT_STREQ(title, "Dialmorph");

    HMENU menu = GetMenu(shellState.mainWindow);
    EXPECT_TRUE(GetMenuState(menu, IDM_VIEW_SHORT, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(menu, IDM_VIEW_LONG, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(shellState.longView, 0);
    EXPECT_EQ(entryTable.entryBlock, 0u);
    EXPECT_EQ(entryTable.entryCount, 0);

    char status[256];
    FormatStatusText(status, sizeof status);
    EXPECT_STREQ(status, "0 Entries        ");

    EXPECT_EQ(GetDlgCtrlID(List()), ID_ENTRYLIST);
    EXPECT_EQ(GetDlgCtrlID(shellState.statusBar), ID_STATUSBAR);
    // WS_CLIPSIBLINGS is masked off, so its presence does not matter; every other style bit must
    // match kShortViewStyle exactly.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(List(), GWL_STYLE)) & ~WS_CLIPSIBLINGS, kShortViewStyle);

    RECT client;
    GetClientRect(shellState.mainWindow, &client);
    RECT list = ChildRect(List()), bar = ChildRect(shellState.statusBar);
    EXPECT_EQ(list.top, 0);
    // The list ends at bottom-23 and the bar starts at bottom-22, which leaves one row between
    // them.
    EXPECT_EQ(list.bottom, client.bottom - 23);
    EXPECT_EQ(bar.top, client.bottom - 22);
    EXPECT_EQ(bar.right - bar.left, client.right);
}

TEST_F(MainWindow, ResizeLaysTheListDownToTheStatusBar) {
    RECT window, client;
    GetWindowRect(shellState.mainWindow, &window);
    GetClientRect(shellState.mainWindow, &client);
    // The height of the non-client area, so that a window 300 + frame tall gets a client area
    // exactly 300 tall.
    int frame = (window.bottom - window.top) - client.bottom;
    SetWindowPos(shellState.mainWindow, nullptr, 0, 0, window.right - window.left, 300 + frame,
                 SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    GetClientRect(shellState.mainWindow, &client);
    ASSERT_EQ(client.bottom, 300);

    RECT list = ChildRect(List()), bar = ChildRect(shellState.statusBar);
    // 300 - 22 = 278: the list fills everything above the status bar.
    EXPECT_EQ(list.bottom - list.top, 278);
    EXPECT_EQ(list.right - list.left, client.right);
    EXPECT_EQ(bar.top, 278);
    EXPECT_EQ(bar.bottom - bar.top, 300);  // as tall as the client area; only 22 rows show
}

// One menu-state case: a label, a setup step, and whether Save As, Cut/Copy/Delete, Paste and
// Select All with the Sort commands should be enabled.
struct MenuCase {
    const char* state;
    std::function<void(MainWindow&)> arrange;
    bool saveAs, selectionCommands, paste, entryCommands;
};

TEST_F(MainWindow, MenuStateFollowsTheTableTheSelectionAndTheClipboard) {
    // The empty directory allocates a zero-size block, so a table exists with no entries. The
    // clipboard case has no table, so Paste is enabled while Save As stays grey.
    const MenuCase cases[] = {
        {"no directory", [](MainWindow&) {}, false, false, false, false},
        {"empty directory", [](MainWindow&) { entryTable.entryBlock = MemAlloc(0, true); }, true, false, false, false},
        {"entries, none selected", [](MainWindow& t) { t.Load(3); }, true, false, false, true},
        {"one entry selected",
         [](MainWindow& t) {
             t.Load(3);
             ListSetSel(ToListRef(List()), true, 1);
         },
         true, true, false, true},
        {"clipboard holds records", [](MainWindow&) { SetClipboardRecords(true); }, false, false, true, false},
    };
    HMENU menu = GetMenu(shellState.mainWindow);
    auto enabled = [&](UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) == 0; };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.state);
        // Each case starts from an empty clipboard, an empty list and no table, so no state
        // carries over from the previous case.
        SetClipboardRecords(false);
        ListReset(ToListRef(List()));
        ReleaseTable();
        c.arrange(*this);
        // Sent directly, as when the menu opens, so the window recomputes which items are grey.
        SendMessageA(shellState.mainWindow, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);

        EXPECT_EQ(enabled(IDM_SAVEAS), c.saveAs);
        for (UINT id : {IDM_CUT, IDM_COPY, IDM_DELETE}) EXPECT_EQ(enabled(id), c.selectionCommands) << id;
        EXPECT_EQ(enabled(IDM_PASTE), c.paste);
        EXPECT_EQ(enabled(IDM_SELECTALL), c.entryCommands);
        // Assumes the Sort command ids run contiguously from IDM_SORT_NAME to IDM_SORT_PROTOCOL.
        for (UINT id = IDM_SORT_NAME; id <= IDM_SORT_PROTOCOL; ++id) EXPECT_EQ(enabled(id), c.entryCommands) << id;
        // These commands must stay enabled in every state.
        for (UINT id : {IDM_OPEN, IDM_EXIT, IDM_HELP_CONTENTS, IDM_HELP_SEARCH, IDM_HELP_HELP, IDM_ABOUT})
            EXPECT_TRUE(enabled(id)) << id;
    }
    SetClipboardRecords(false);

    // The View check marks follow the view, whichever way it was chosen.
    shellState.longView = 1;
    SendMessageA(shellState.mainWindow, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_FALSE(GetMenuState(menu, IDM_VIEW_SHORT, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(menu, IDM_VIEW_LONG, MF_BYCOMMAND) & MF_CHECKED);
}

// Commands that reach the main window, recorded; help requests are swallowed so
// that no browser starts.
WNDPROC mainProcedure;
std::vector<int> commands;
// Window-procedure subclass. It records each WM_COMMAND id except notifications from the entry
// list and returns 0 for the help range without passing it on. All other messages go to the saved
// procedure.
LRESULT CALLBACK RecordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) != ID_ENTRYLIST) {
        commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) >= IDM_HELP_CONTENTS && LOWORD(wParam) <= IDM_HELP_HELP) return 0;
    }
    return CallWindowProcA(mainProcedure, window, message, wParam, lParam);
}

bool PressKey(WPARAM key) {
    // With every key state cleared, an accelerator that needs a modifier cannot match.
    BYTE keys[256] = {};  // no Shift, Ctrl or Alt held
    SetKeyboardState(keys);
    MSG msg = {};
    msg.hwnd = shellState.mainWindow;
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    msg.lParam = 1;
    // TranslateAcceleratorA posts nothing here; it sends WM_COMMAND at once, so `commands` is
    // filled before it returns.
    return TranslateAcceleratorA(shellState.mainWindow, shellState.accelTable, &msg) != 0;
}

TEST_F(MainWindow, AcceleratorsOfGreyedCommandsDoNothing) {
    Load(5);
    mainProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(shellState.mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordCommands)));
    commands.clear();

    // With nothing selected, Delete is grey, so its accelerator must neither record a command nor
    // remove an entry.
    PressKey(VK_DELETE);
    EXPECT_TRUE(commands.empty()) << "Delete with nothing selected sent a command";
    EXPECT_EQ(entryTable.entryCount, 5);

    ListSetSel(ToListRef(List()), true, 2);
    EXPECT_TRUE(PressKey(VK_DELETE));
    EXPECT_EQ(commands, std::vector<int>{IDM_DELETE});

    commands.clear();
    EXPECT_TRUE(PressKey(VK_F1));
    EXPECT_EQ(commands, std::vector<int>{IDM_HELP_CONTENTS});
    // Puts the real procedure back, so the next test and teardown use it.
    SetWindowLongPtrA(shellState.mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mainProcedure));
}

// A key with Ctrl held, as the message loop hands it to the accelerators.
bool PressCtrlKey(WPARAM key) {
    BYTE keys[256] = {};
    // The high bit marks Ctrl as held. The state is cleared again after the translation, so later
    // key presses see no Ctrl.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG msg = {};
    msg.hwnd = shellState.mainWindow;
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    msg.lParam = 1;
    bool taken = TranslateAcceleratorA(shellState.mainWindow, shellState.accelTable, &msg) != 0;
    BYTE none[256] = {};
    SetKeyboardState(none);
    return taken;
}

TEST_F(MainWindow, CtrlCAndCtrlVCopyAndPaste) {
    Load(4);
    // The expectations below take entry i to be named "E<i>".
    ListSetSel(ToListRef(List()), true, 2);
    EXPECT_TRUE(PressCtrlKey('C'));
    // Clears every selection (index -1) before selecting entry 0 as the paste point.
    ListSetSel(ToListRef(List()), false, -1);
    ListSetSel(ToListRef(List()), true, 0);
    EXPECT_TRUE(PressCtrlKey('V'));
    ASSERT_EQ(entryTable.entryCount, 5);
    EXPECT_EQ(ListCount(ToListRef(List())), 5);
    TableLock lock;
    // The pasted copy lands at index 1, behind entry 0, and pushes E1 down to index 2.
    EXPECT_STREQ(EntryAt(1)->name, "E2") << "pasted behind the selected entry";
    EXPECT_STREQ(EntryAt(2)->name, "E1");
}

TEST_F(MainWindow, CtrlXCuts) {
    Load(3);
    ListSetSel(ToListRef(List()), true, 1);
    EXPECT_TRUE(PressCtrlKey('X'));
    ASSERT_EQ(entryTable.entryCount, 2);
    TableLock lock;
    // With entry 1 cut, E2 moves up to index 1.
    EXPECT_STREQ(EntryAt(1)->name, "E2");
}

// The keys go on working after a view switch: the new list has the focus the
// old one had.
TEST_F(MainWindow, TheNewListHasTheFocusAfterAViewSwitch) {
    Load(3);
    // The main window must be in the foreground for SetFocus to give the list the keyboard focus.
    SetForegroundWindow(shellState.mainWindow);
    SetFocus(List());
    Pump();
    ASSERT_EQ(GetFocus(), List());
    for (UINT command : {IDM_VIEW_LONG, IDM_VIEW_SHORT}) {
        SendMessageA(shellState.mainWindow, WM_COMMAND, command, 0);
        Pump();
        // List() returns the list created by the switch, which must now hold the focus.
        EXPECT_EQ(GetFocus(), List()) << command;
        EXPECT_EQ(shellState.listHasFocus, 1) << command;
    }
}

// Enter opens the selected entry like a double-click; a double-click below the
// last item opens nothing.
TEST_F(MainWindow, EnterAndDoubleClickOpenEntryDataOnlyOnAnEntry) {
    Load(3);
    SendMessageA(shellState.mainWindow, WM_COMMAND, IDM_VIEW_LONG, 0);
    Pump();
    ListSetSel(ToListRef(List()), true, 1);
    int opened = 0;
    ModalDriver driver;
    // Cancels the dialog from inside its modal loop, so the send below returns.
    driver.When("Entry Data", [&](HWND dialog) {
        ++opened;
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageA(List(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(opened, 1);
    // Enter records the selected index as the entry being edited.
    EXPECT_EQ(entryTable.editIndex, 1);

    // A double-click as the system delivers it: posted, at the pointer (put
    // back afterwards: without a window manager the pointer decides which
    // window has the keyboard).
    POINT pointer;
    GetCursorPos(&pointer);
    // The pointer is moved to the point so the list sees the click there. Pumping four times, 40
    // ms apart, lets the posted messages be handled before the count is read.
    auto doubleClick = [&](int x, int y) {
        POINT screen = {x, y};
        ClientToScreen(List(), &screen);
        SetCursorPos(screen.x, screen.y);
        PostMessageA(List(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageA(List(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        for (int i = 0; i < 4; ++i) {
            Sleep(40);
            Pump();
        }
    };
    RECT last;
    SendMessageA(List(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&last));
    // Two item heights below the last of the three items, which is empty list area.
    doubleClick(30, last.bottom + 2 * (last.bottom - last.top));
    EXPECT_EQ(opened, 1) << "a double-click on the empty area opened the dialog";
    // Registers a handler for the second opening, the one the double-click on an item should
    // cause.
    driver.When("Entry Data", [&](HWND dialog) {
        ++opened;
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    doubleClick(30, (last.top + last.bottom) / 2);
    SetCursorPos(pointer.x, pointer.y);
    EXPECT_EQ(opened, 2);
}

// A newly opened directory starts at its first column, not at the sideways
// scroll the last one was left at.
TEST_F(MainWindow, ANewDirectoryStartsAtItsFirstColumn) {
    Load(3);
    SendMessageA(shellState.mainWindow, WM_COMMAND, IDM_VIEW_LONG, 0);
    // A 300-pixel-wide window makes the long view narrower than its columns, so the list can
    // scroll sideways.
    MoveWindow(shellState.mainWindow, 0, 0, 300, 300, TRUE);
    Pump();
    SendMessageA(List(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 200), 0);
    ASSERT_GT(GetScrollPos(List(), SB_HORZ), 0);
    std::string path = DM_FIXTURES "/e2e_three.fon";
    for (char& c : path)
        if (c == '/') c = '\\';
    path = "Z:" + path;
    ModalDriver driver;
    driver.When("Open", [&](HWND dialog) {
        // 0x470 is the file-type combo; index 2 is the third type, Telix (*.FON) in the order File
        // Open lists them.
        HWND types = GetDlgItem(dialog, 0x470);
        SendMessageA(types, CB_SETCURSEL, 2, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        SetDlgItemTextA(dialog, 0x47C, path.c_str());
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    SendMessageA(shellState.mainWindow, WM_COMMAND, IDM_OPEN, 0);
    ASSERT_TRUE(driver.AllDone());
    ASSERT_EQ(entryTable.entryCount, 3);
    // Opening the file must reset the sideways scroll to 0.
    EXPECT_EQ(GetScrollPos(List(), SB_HORZ), 0);
}

// A page that is not there is told in a box owned by the window that asked
// (a dialog stays disabled behind it), not by the main window.
TEST_F(MainWindow, TheHelpMessageBelongsToTheAskingWindow) {
    // A visible popup that stands in for the window asking for help.
    HWND asking = CreateWindowA("STATIC", "asking", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(asking, nullptr);
    HWND owner = nullptr;
    std::string text;
    ModalDriver driver;
    // Finds the box by its caption, reads its owner and its text from control 0xFFFF, then ends
    // it.
    driver.When("Dialmorph", [&](HWND box) {
        owner = GetWindow(box, GW_OWNER);
        char buf[256] = {};
        GetDlgItemTextA(box, 0xFFFF, buf, sizeof buf);
        text = buf;
        SendMessageA(box, WM_COMMAND, IDOK, 0);
    });
    ShowHelpPage("no-such-page.html", asking);
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(owner, asking);
    EXPECT_NE(text.find("help folder"), std::string::npos) << text;
    DestroyWindow(asking);
}

// The bar's pixels as they stand on the screen.
std::vector<uint32_t> StatusPixels() {
    // The 205×22 rectangle covers the bar's frame, with its right edge and the face colour just
    // beyond it.
    PixelCanvas shot(205, 22);
    HDC bar = GetDC(shellState.statusBar);
    BitBlt(shot.dc(), 0, 0, 205, 22, bar, 0, 0, SRCCOPY);
    ReleaseDC(shellState.statusBar, bar);
    return shot.Pixels();
}

void RepaintStatus() {
    InvalidateRect(shellState.statusBar, nullptr, TRUE);
    UpdateWindow(shellState.statusBar);
}

// 100 entries shrink to 99, so the count loses a digit. A text-only paint must cover the old last
// digit, matching a full erase and redraw.
TEST_F(MainWindow, ShorterCountLeavesNoStrayCharacter) {
    Load(100);
    RepaintStatus();
    std::vector<uint32_t> hundred = StatusPixels();

    {
        TableLock lock;
        RemoveEntry(99);
    }
    PaintStatus(0);  // text only, as after an edit command
    std::vector<uint32_t> refreshed = StatusPixels();
    RepaintStatus();  // erased and drawn afresh
    std::vector<uint32_t> fresh = StatusPixels();

    // The 100 and 99 captures must differ; otherwise the capture is not reading the bar.
    EXPECT_NE(hundred, fresh) << "the capture does not see the bar";
    EXPECT_EQ(refreshed, fresh);

    // The sunken frame: dark on the left and top, light on the right and bottom.
    PixelCanvas shot(205, 22);
    HDC bar = GetDC(shellState.statusBar);
    BitBlt(shot.dc(), 0, 0, 205, 22, bar, 0, 0, SRCCOPY);
    ReleaseDC(shellState.statusBar, bar);
    // Samples at x 5 and y 2 hit the left and top edges, x 200 and y 19 the right and bottom
    // edges, and x 202 the face beyond the frame.
    EXPECT_EQ(shot.At(5, 10), SysPixel(COLOR_BTNSHADOW));
    EXPECT_EQ(shot.At(100, 2), SysPixel(COLOR_BTNSHADOW));
    EXPECT_EQ(shot.At(200, 10), SysPixel(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(shot.At(100, 19), SysPixel(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(shot.At(202, 10), SysPixel(COLOR_BTNFACE));
}

TEST_F(MainWindow, ListFocusIsTrackedFromItsNotifications) {
    Load(3);
    SetFocus(List());
    Pump();
    EXPECT_EQ(shellState.listHasFocus, 1);
    // Moving the focus to any other window must clear the flag.
    SetFocus(shellState.statusBar);
    Pump();
    EXPECT_EQ(shellState.listHasFocus, 0);
    SetFocus(shellState.mainWindow);  // the main window hands the focus on to the list
    Pump();
    EXPECT_EQ(GetFocus(), List());
    EXPECT_EQ(shellState.listHasFocus, 1);
}

TEST_F(MainWindow, ExitEndsAtOnceAndReleasesTheTable) {
    Load(4);
    SendMessageA(shellState.mainWindow, WM_COMMAND, IDM_EXIT, 0);
    Pump();
    EXPECT_FALSE(IsWindow(shellState.mainWindow));
    // quitCode_ is the fixture's record of the exit code; 0 means a normal exit.
    EXPECT_EQ(quitCode_, 0);
    EXPECT_EQ(entryTable.entryBlock, 0u);
    EXPECT_EQ(entryTable.entryCount, 0);
}

// Ends the About box from inside its modal loop, once it shows what it should.
UINT endWith;
std::string aboutCaption;
bool aboutHasOk;
// Timer callback that keeps firing until a box of the standard dialog class exists. It then kills
// its own thread timer, so it acts only once, records the caption and whether the OK button
// exists, and posts endWith.
void CALLBACK EndAbout(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowA("#32770", nullptr);
    if (!box) return;
    KillTimer(nullptr, timer);
    char caption[64] = {};
    GetWindowTextA(box, caption, sizeof caption);
    aboutCaption = caption;
    aboutHasOk = GetDlgItem(box, IDC_ABOUT_OK) != nullptr;
    PostMessageA(box, WM_COMMAND, endWith, 0);
}

TEST_F(MainWindow, AboutBoxEndsWithOkAndWithEscape) {
    for (UINT id : {UINT(IDC_ABOUT_OK), UINT(IDCANCEL)}) {
        SCOPED_TRACE(id);
        endWith = id;
        aboutCaption.clear();
        aboutHasOk = false;
        // The timer is set before DialogBoxA, which returns only when the box ends. Its modal loop
        // dispatches the timer that ends it.
        SetTimer(nullptr, 0, 50, EndAbout);
        // Both OK and Escape must end the box with 1.
        EXPECT_EQ(DialogBoxA(shellState.appInstance, "Help_About", shellState.mainWindow, AboutDlgProc), 1);
        EXPECT_EQ(aboutCaption, "About ZOLK");
        EXPECT_TRUE(aboutHasOk);
    }
}

TEST_F(MainWindow, EveryHelpRequestHasItsPageNextToTheProgram) {
    for (const char* page : {kHelpContents, kHelpSearch, kHelpHowTo, kHelpEntryData, kHelpFieldDef}) {
        char path[MAX_PATH + 64];
        // Each help page constant must resolve to a path that exists on disk.
        ASSERT_TRUE(HelpPagePath(page, path, sizeof path));
        EXPECT_NE(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES) << path;
    }
}

}  // namespace

namespace {

// The View menu's code page changes how the texts are drawn, nothing else:
// the selection and the view stay, and the menu ticks the choice.
TEST_F(MainWindow, CodePageChoiceKeepsSelectionAndView) {
    Load(3);
    ListSetSel(ToListRef(List()), true, 1);
    HMENU menu = GetMenu(shellState.mainWindow);
    EXPECT_EQ(shellState.codePage, CodePage::Cp437) << "DOS texts by default";
    SendMessageA(shellState.mainWindow, WM_COMMAND, IDM_VIEW_CP1252, 0);
    // Sent so the window updates the check marks the next lines read.
    SendMessageA(shellState.mainWindow, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_EQ(shellState.codePage, CodePage::Cp1252);
    EXPECT_TRUE(GetMenuState(menu, IDM_VIEW_CP1252, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(menu, IDM_VIEW_CP437, MF_BYCOMMAND) & MF_CHECKED);
    // Item 1 is still selected after the switch.
    EXPECT_EQ(ListGetSel(ToListRef(List()), 1), 1);
    EXPECT_EQ(shellState.longView, 0);
    SendMessageA(shellState.mainWindow, WM_COMMAND, IDM_VIEW_CP437, 0);
    SendMessageA(shellState.mainWindow, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_EQ(shellState.codePage, CodePage::Cp437);
    EXPECT_TRUE(GetMenuState(menu, IDM_VIEW_CP437, MF_BYCOMMAND) & MF_CHECKED);
}

}  // namespace
