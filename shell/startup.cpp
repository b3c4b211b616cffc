// Start-up: the window classes, the main window with its status bar, column
// titles and entry list.  The list itself (its font, its views) is
// shell/listdraw.cpp's, which start-up calls and which calls nothing here.
#include <windows.h>

#include "model/editcmds.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "platform/win32/widepath.h"
#include "platform/win32/win32_handles.h"
#include "resources/resource.h"
#include "shell/shell.h"

namespace {

// The main window is a wide one: its title names files of any language.
constexpr wchar_t kMainClass[] = L"ZOLKMainWClass";
constexpr char kInfoClass[] = "ZOLKInfoWClass";
constexpr char kHeaderClass[] = "ZOLKHeadWClass";

// The kept place and size, unless it lies off every screen there is now; a
// window that was left minimized comes back as it was before.
void PlaceMainWindow(WINDOWPLACEMENT placement, int showCommand) {
    if (!placement.length || !MonitorFromRect(&placement.rcNormalPosition, MONITOR_DEFAULTTONULL)) {
        ShowWindow(shellState.mainWindow, showCommand);
        return;
    }
    const bool plainStart = showCommand == SW_SHOWNORMAL || showCommand == SW_SHOWDEFAULT || showCommand == SW_SHOW;
    if (!plainStart)
        placement.showCmd = static_cast<UINT>(showCommand);
    else if (placement.showCmd != SW_SHOWMAXIMIZED)
        placement.showCmd = SW_SHOWNORMAL;
    placement.flags = 0;
    SetWindowPlacement(shellState.mainWindow, &placement);
}

}  // namespace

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
    shellState.appInstance = instance;
    LoadText(IDS_APP_TITLE, captionText, sizeof captionText);
    for (int i = 0; i < 5; ++i)
        LoadText(IDS_PARITY_NONE + i, shellState.parityNames[i], sizeof shellState.parityNames[i]);
    LoadText(IDS_ENTRIES, shellState.entriesLabel, sizeof shellState.entriesLabel);
    shellState.badgeBitmap = LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_BADGES));
    shellState.filterIndex = 1;
    if (!shellState.dpi) {
        HDC screen = GetDC(nullptr);
        shellState.dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    WINDOWPLACEMENT placement;
    LoadSettings(&placement);
    const bool startLong = shellState.longView;
    shellState.longView = false;

    shellState.mainWindow =
        CreateWindowW(kMainClass, WidePath(captionText).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!shellState.mainWindow) return FALSE;
    PlaceMainWindow(placement, showCommand);
    UpdateWindow(shellState.mainWindow);
    // A file dropped on the window opens as File > Open would open it.
    DragAcceptFiles(shellState.mainWindow, TRUE);

    RECT client;
    GetClientRect(shellState.mainWindow, &client);
    int width = client.right, height = client.bottom;
    shellState.statusBar =
        CreateWindowA(kInfoClass, nullptr, WS_CHILD | WS_VISIBLE, 0, height - StatusBarHeight(), width, height,
                      shellState.mainWindow, reinterpret_cast<HMENU>(ID_STATUSBAR), instance, nullptr);
    if (!shellState.statusBar) return FALSE;
    UpdateWindow(shellState.statusBar);
    shellState.columnHeader =
        CreateWindowA(kHeaderClass, nullptr, WS_CHILD, 0, 0, width, HeaderHeight(), shellState.mainWindow,
                      reinterpret_cast<HMENU>(ID_COLUMNHEADER), instance, nullptr);

    // One pixel row short of the status bar until the first size change.
    HWND list = CreateWindowA("LISTBOX", nullptr, kShortViewStyle, 0, 0, width, height - StatusBarHeight() - 1,
                              shellState.mainWindow, reinterpret_cast<HMENU>(ID_ENTRYLIST), instance, nullptr);
    SetEntryListWindow(list);
    FitColumnsToItems(list);
    if (list) UpdateWindow(list);
    ShowRecentFiles();
    if (startLong) ShowLongView();
    return TRUE;
}

void InitMainWindow(HWND window) {
    shellState.accelTable = LoadAcceleratorsA(shellState.appInstance, "Main_Menu");
    RegisterEntryClipFormats();

    CreateListFont(window);
}

void ResetShellState() {
    if (shellState.mainWindow && IsWindow(shellState.mainWindow)) DestroyWindow(shellState.mainWindow);
    for (HGDIOBJ made : {static_cast<HGDIOBJ>(shellState.entryFont), static_cast<HGDIOBJ>(shellState.badgeBitmap),
                         static_cast<HGDIOBJ>(shellState.statusFont), static_cast<HGDIOBJ>(shellState.shadowPen),
                         static_cast<HGDIOBJ>(shellState.highlightPen), static_cast<HGDIOBJ>(shellState.titleFont)})
        if (made) DeleteObject(made);
    SetEntryListWindow(nullptr);
    // Everything else back to how a new process starts.
    shellState = ShellState{};
    ReleaseTable();
    ResetEntryTable();
}
