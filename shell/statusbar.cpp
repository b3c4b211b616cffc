// The status bar: the entry count in a sunken frame.
#include <windows.h>

#include <cstdio>

#include "model/entrytable.h"
#include "shell/shell.h"

void PaintStatus(int painting) {
    if (!statusBar) return;
    PAINTSTRUCT ps;
    HDC dc = painting ? BeginPaint(statusBar, &ps) : GetDC(statusBar);
    char text[256];
    int n = std::snprintf(text, sizeof text, "%ld %s        ", static_cast<long>(entryTable.entryCount), entriesLabel);
    TextOutA(dc, 12, 3, text, n);
    if (painting)
        EndPaint(statusBar, &ps);
    else
        ReleaseDC(statusBar, dc);
}

LRESULT CALLBACK INFOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintStatus(1);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
