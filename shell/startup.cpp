// Start-up: the window classes, the main window with its status bar and entry
// list, the list font and its measures.
#include <windows.h>

#include "model/editcmds.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "platform/win32/win32_handles.h"
#include "resources/resource.h"
#include "shell/shell.h"

ShellState shellState;
HINSTANCE appInstance;
HWND mainWindow;
HWND statusBar;
HACCEL accelTable;
char parityNames[5][32];
char entriesLabel[32];
HBITMAP badgeBitmap;
HFONT entryFont;
int16_t digitWidth;
int16_t emWidth;
int16_t lineHeight;

namespace {

constexpr char kMainClass[] = "ZOLKMainWClass";
constexpr char kInfoClass[] = "ZOLKInfoWClass";

}  // namespace

HWND EntryListWindow() { return AsHwnd(entryTable.entryList); }
void SetEntryListWindow(HWND list) { entryTable.entryList = ToListRef(list); }

BOOL RegisterClasses(HINSTANCE instance) {
    WNDCLASSA wc = {};
    wc.style = CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = MAINWNDPROC;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "ZOLK");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszMenuName = "Main_Menu";
    wc.lpszClassName = kMainClass;
    if (!RegisterClassA(&wc)) return FALSE;

    WNDCLASSA info = {};
    info.style = CS_OWNDC | CS_HREDRAW;
    info.lpfnWndProc = INFOWNDPROC;
    info.hInstance = instance;
    info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    info.lpszClassName = kInfoClass;
    return RegisterClassA(&info) != 0;
}

BOOL InitInstance(HINSTANCE instance, int showCommand) {
    appInstance = instance;
    LoadText(IDS_APP_TITLE, captionText, sizeof captionText);
    for (int i = 0; i < 5; ++i) LoadText(IDS_PARITY_NONE + i, parityNames[i], sizeof parityNames[i]);
    LoadText(IDS_ENTRIES, entriesLabel, sizeof entriesLabel);
    badgeBitmap = LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_BADGES));
    filterIndex = 1;

    mainWindow = CreateWindowA(kMainClass, captionText, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!mainWindow) return FALSE;
    ShowWindow(mainWindow, showCommand);
    UpdateWindow(mainWindow);

    RECT client;
    GetClientRect(mainWindow, &client);
    int width = client.right, height = client.bottom;
    statusBar = CreateWindowA(kInfoClass, nullptr, WS_CHILD | WS_VISIBLE, 0, height - 22, width, height, mainWindow,
                              reinterpret_cast<HMENU>(ID_STATUSBAR), instance, nullptr);
    if (!statusBar) return FALSE;
    UpdateWindow(statusBar);

    // One pixel row short of the status bar until the first size change.
    HWND list = CreateWindowA("LISTBOX", nullptr, kShortViewStyle, 0, 0, width, height - 23, mainWindow,
                              reinterpret_cast<HMENU>(ID_ENTRYLIST), instance, nullptr);
    SetEntryListWindow(list);
    FitColumnsToItems(list);
    if (list) UpdateWindow(list);
    return TRUE;
}

void InitMainWindow(HWND window) {
    accelTable = LoadAcceleratorsA(appInstance, "Main_Menu");
    RegisterEntryClipFormats();

    HDC dc = GetDC(window);
    entryFont = CreateFontA(-MulDiv(9, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                            ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    SelectObject(dc, entryFont);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    lineHeight = static_cast<int16_t>(tm.tmHeight + tm.tmExternalLeading);
    SIZE size;
    GetTextExtentPoint32A(dc, "8", 1, &size);
    digitWidth = static_cast<int16_t>(size.cx);
    GetTextExtentPoint32A(dc, "M", 1, &size);
    emWidth = static_cast<int16_t>(size.cx);
    ReleaseDC(window, dc);
}

void ResetShellState() {
    if (mainWindow && IsWindow(mainWindow)) DestroyWindow(mainWindow);
    if (entryFont) DeleteObject(entryFont);
    entryFont = nullptr;
    if (badgeBitmap) DeleteObject(badgeBitmap);
    badgeBitmap = nullptr;
    mainWindow = nullptr;
    statusBar = nullptr;
    SetEntryListWindow(nullptr);
    longView = 0;
    listHasFocus = 0;
    shellState = ShellState{};
    ReleaseTable();
    ResetEntryTable();
}
