// The status bar: the entry count in a sunken frame drawn in the button colours.
#include <windows.h>

#include <cstdio>

#include "model/entrytable.h"
#include "platform/frontend.h"
#include "shell/shell.h"

namespace {

// Made once, when the bar is created, in the system colours of that moment.
HPEN shadowPen;
HPEN highlightPen;

}  // namespace

int FormatStatusText(char* buf, size_t size) {
    // The eight trailing blanks paint over the tail of a longer text drawn
    // before (100 -> 99), since a refresh draws the text without erasing.
    int n = std::snprintf(buf, size, "%ld %s        ", static_cast<long>(entryTable.entryCount), entriesLabel);
    if (n < 0) return 0;
    return n < static_cast<int>(size) ? n : static_cast<int>(size) - 1;
}

void PaintStatus(int painting) {
    if (!statusBar) return;
    PAINTSTRUCT ps;
    // The class's own device context keeps the font and colours selected at creation.
    HDC dc = painting ? BeginPaint(statusBar, &ps) : GetDC(statusBar);
    char text[256];
    int n = FormatStatusText(text, sizeof text);
    TextOutA(dc, 12, 3, text, n);
    if (painting) {
        HGDIOBJ old = SelectObject(dc, shadowPen);
        MoveToEx(dc, 5, 19, nullptr);
        LineTo(dc, 5, 2);
        LineTo(dc, 200, 2);
        SelectObject(dc, highlightPen);
        MoveToEx(dc, 200, 2, nullptr);
        LineTo(dc, 200, 19);
        LineTo(dc, 5, 19);
        SelectObject(dc, old);
        EndPaint(statusBar, &ps);
    } else {
        ReleaseDC(statusBar, dc);
    }
}

namespace {

void OnCreate(HWND window) {
    HDC dc = GetDC(window);
    HFONT font = CreateFontA(-MulDiv(10, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    SelectObject(dc, font);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    if (shadowPen) DeleteObject(shadowPen);
    if (highlightPen) DeleteObject(highlightPen);
    shadowPen = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
    highlightPen = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT));
    ReleaseDC(window, dc);
}

}  // namespace

LRESULT CALLBACK INFOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_PAINT:
        // A bar that is not (or no longer) the program's bar is only validated,
        // so that its paint request does not come back for ever.
        if (window != statusBar) break;
        PaintStatus(1);
        return 0;
    case WM_SIZE: return 0;  // CS_HREDRAW repaints the whole bar when its width changes
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
