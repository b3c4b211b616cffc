// The main window: one switch on the message, one short handler per message.
#include <windows.h>
#include <windowsx.h>

#include "model/entrytable.h"
#include "resources/resource.h"
#include "shell/shell.h"

static void LayoutChildren(int width, int height) {
    HWND list = EntryListWindow();
    if (!list) return;
    MoveWindow(list, 0, 0, width, height - 22, TRUE);
    MoveWindow(statusBar, 0, height - 22, width, height, TRUE);
}

static void CloseDown() {
    ReleaseTable();
    PostQuitMessage(0);
}

static void OnCommand(HWND window, int id) {
    switch (id) {
    case IDM_EXIT:
        PostMessageA(window, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

LRESULT CALLBACK MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        InitMainWindow(window);
        return 0;
    case WM_DESTROY:
        CloseDown();
        return 0;
    case WM_SIZE:
        LayoutChildren(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETFOCUS:
        if (EntryListWindow()) SetFocus(EntryListWindow());
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam));
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
