// Start-up: the window classes, the main window with its status bar and entry
// list, the list font and its measures.
#include <windows.h>

#include "model/editcmds.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "platform/win32/widepath.h"
#include "platform/win32/win32_handles.h"
#include "resources/resource.h"
#include "shell/shell.h"

ShellState shellState;
HINSTANCE appInstance;
HWND mainWindow;
HWND statusBar;
HWND columnHeader;
HACCEL accelTable;
char parityNames[5][32];
char entriesLabel[32];
HBITMAP badgeBitmap;
HFONT entryFont;
int16_t digitWidth;
int16_t emWidth;
int16_t lineHeight;

namespace {

// The main window is a wide one: its title names files of any language.
constexpr wchar_t kMainClass[] = L"ZOLKMainWClass";
constexpr char kInfoClass[] = "ZOLKInfoWClass";
constexpr char kHeaderClass[] = "ZOLKHeadWClass";

// The kept place and size, unless it lies off every screen there is now; a
// window that was left minimized comes back as it was before.
void PlaceMainWindow(WINDOWPLACEMENT placement, int showCommand) {
    if (!placement.length || !MonitorFromRect(&placement.rcNormalPosition, MONITOR_DEFAULTTONULL)) {
        ShowWindow(mainWindow, showCommand);
        return;
    }
    const bool plainStart = showCommand == SW_SHOWNORMAL || showCommand == SW_SHOWDEFAULT || showCommand == SW_SHOW;
    if (!plainStart)
        placement.showCmd = static_cast<UINT>(showCommand);
    else if (placement.showCmd != SW_SHOWMAXIMIZED)
        placement.showCmd = SW_SHOWNORMAL;
    placement.flags = 0;
    SetWindowPlacement(mainWindow, &placement);
}

}  // namespace

int Scaled(int pixels) { return MulDiv(pixels, shellState.dpi > 0 ? shellState.dpi : 96, 96); }

HWND EntryListWindow() { return AsHwnd(entryTable.entryList); }
void SetEntryListWindow(HWND list) { entryTable.entryList = ToListRef(list); }

BOOL RegisterClasses(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.style = CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = MAINWNDPROC;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, L"ZOLK");
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszMenuName = L"Main_Menu";
    wc.lpszClassName = kMainClass;
    if (!RegisterClassW(&wc)) return FALSE;

    WNDCLASSA header = {};
    header.lpfnWndProc = HEADWNDPROC;
    header.hInstance = instance;
    header.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    header.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    header.lpszClassName = kHeaderClass;
    if (!RegisterClassA(&header)) return FALSE;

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
    if (!shellState.dpi) {
        HDC screen = GetDC(nullptr);
        shellState.dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    WINDOWPLACEMENT placement;
    LoadSettings(&placement);
    const bool startLong = longView == 1;
    longView = 0;

    mainWindow = CreateWindowW(kMainClass, WidePath(captionText).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!mainWindow) return FALSE;
    PlaceMainWindow(placement, showCommand);
    UpdateWindow(mainWindow);
    // A file dropped on the window opens as File > Open would open it.
    DragAcceptFiles(mainWindow, TRUE);

    RECT client;
    GetClientRect(mainWindow, &client);
    int width = client.right, height = client.bottom;
    statusBar = CreateWindowA(kInfoClass, nullptr, WS_CHILD | WS_VISIBLE, 0, height - StatusBarHeight(), width, height,
                              mainWindow, reinterpret_cast<HMENU>(ID_STATUSBAR), instance, nullptr);
    if (!statusBar) return FALSE;
    UpdateWindow(statusBar);
    columnHeader = CreateWindowA(kHeaderClass, nullptr, WS_CHILD, 0, 0, width, HeaderHeight(), mainWindow,
                                 reinterpret_cast<HMENU>(ID_COLUMNHEADER), instance, nullptr);

    // One pixel row short of the status bar until the first size change.
    HWND list = CreateWindowA("LISTBOX", nullptr, kShortViewStyle, 0, 0, width, height - StatusBarHeight() - 1,
                              mainWindow, reinterpret_cast<HMENU>(ID_ENTRYLIST), instance, nullptr);
    SetEntryListWindow(list);
    FitColumnsToItems(list);
    if (list) UpdateWindow(list);
    ShowRecentFiles();
    if (startLong) ShowLongView();
    return TRUE;
}

void InitMainWindow(HWND window) {
    accelTable = LoadAcceleratorsA(appInstance, "Main_Menu");
    RegisterEntryClipFormats();

    HDC dc = GetDC(window);
    if (!shellState.dpi) shellState.dpi = GetDeviceCaps(dc, LOGPIXELSY);
    entryFont = CreateFontA(-MulDiv(9, shellState.dpi, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0,
                            0, 0, "MS Sans Serif");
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
    columnHeader = nullptr;
    SetEntryListWindow(nullptr);
    longView = 0;
    listHasFocus = 0;
    shellState = ShellState{};
    ReleaseTable();
    ResetEntryTable();
}
