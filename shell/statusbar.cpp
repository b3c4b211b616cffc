// The status bar: the entry count in a sunken frame drawn in the button colours.
#include <windows.h>

#include <cstdio>

#include "model/entrytable.h"
#include "platform/frontend.h"
#include "shell/shell.h"

namespace {}  // namespace

// 22 pixels at 96 DPI, grown with the DPI, and never less than the text with
// its frame needs.
int StatusBarHeight() {
    int height = Scaled(22);
    return shellState.statusTextHeight + Scaled(6) > height ? shellState.statusTextHeight + Scaled(6) : height;
}

int FormatStatusText(char* buf, size_t size) {
    // The eight trailing blanks paint over the tail of a longer text drawn
    // before (100 -> 99), since a refresh draws the text without erasing.
    int n =
        std::snprintf(buf, size, "%ld %s        ", static_cast<long>(entryTable.entryCount), shellState.entriesLabel);
    if (n < 0) return 0;
    return n < static_cast<int>(size) ? n : static_cast<int>(size) - 1;
}

void PaintStatus(int painting) {
    if (!shellState.statusBar) return;
    PAINTSTRUCT ps;
    // The class's own device context keeps the font and colours selected at creation.
    HDC dc = painting ? BeginPaint(shellState.statusBar, &ps) : GetDC(shellState.statusBar);
    char text[256];
    int n = FormatStatusText(text, sizeof text);
    // The frame and the text where they stand at 96 DPI, scaled, the frame's
    // bottom kept 3 rows above the bar's.
    const int left = Scaled(5), right = Scaled(200), top = Scaled(2), bottom = StatusBarHeight() - 3;
    TextOutA(dc, Scaled(12), top + 1 + (bottom - top - 1 - shellState.statusTextHeight) / 2, text, n);
    if (painting) {
        HGDIOBJ old = SelectObject(dc, shellState.shadowPen);
        MoveToEx(dc, left, bottom, nullptr);
        LineTo(dc, left, top);
        LineTo(dc, right, top);
        SelectObject(dc, shellState.highlightPen);
        MoveToEx(dc, right, top, nullptr);
        LineTo(dc, right, bottom);
        LineTo(dc, left, bottom);
        SelectObject(dc, old);
        EndPaint(shellState.statusBar, &ps);
    } else {
        ReleaseDC(shellState.statusBar, dc);
    }
}

namespace {

void OnCreate(HWND window) {
    HDC dc = GetDC(window);
    if (shellState.statusFont) DeleteObject(shellState.statusFont);
    const int dpi = shellState.dpi > 0 ? shellState.dpi : GetDeviceCaps(dc, LOGPIXELSY);
    shellState.statusFont = CreateFontA(-MulDiv(10, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0,
                                        0, 0, 0, "MS Sans Serif");
    SelectObject(dc, shellState.statusFont);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    shellState.statusTextHeight = tm.tmHeight;
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    if (shellState.shadowPen) DeleteObject(shellState.shadowPen);
    if (shellState.highlightPen) DeleteObject(shellState.highlightPen);
    shellState.shadowPen = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
    shellState.highlightPen = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT));
    ReleaseDC(window, dc);
}

}  // namespace

LRESULT CALLBACK INFOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_PAINT:
        // A bar that is not (or no longer) the program's bar is only validated,
        // so that its paint request does not come back for ever.
        if (window != shellState.statusBar) break;
        PaintStatus(1);
        return 0;
    case WM_SIZE: return 0;  // CS_HREDRAW repaints the whole bar when its width changes
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
