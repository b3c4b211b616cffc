// The entry list: its items drawn from their records, its font, its two
// views and the long view's column titles.  It stands on the shell's state
// alone (shell/state.h): start-up, the main window and the status bar call it,
// it calls none of them.
#pragma once

#include <windows.h>

// The two list styles: an owner-drawn, extended-selection list box that wants
// the keyboard and keeps its scroll bars; the short view in columns with a
// horizontal bar, the long view in one column with both bars.
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | LBS_DISABLENOSCROLL | LBS_EXTENDEDSEL | LBS_WANTKEYBOARDINPUT |
                             LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL | LBS_NOTIFY;
constexpr DWORD kShortViewStyle = kListStyle | WS_HSCROLL | LBS_MULTICOLUMN;
constexpr DWORD kLongViewStyle = kListStyle | WS_HSCROLL | WS_VSCROLL;
static_assert(kShortViewStyle == 0x50101F19, "the short view's list style as the resource script and tests know it");
static_assert(kLongViewStyle == 0x50301D19, "the long view's list style as the resource script and tests know it");

void DrawEntryItem(const DRAWITEMSTRUCT* item);
// The column titles above the long view, scrolled sideways with the list.
LRESULT CALLBACK HEADWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int HeaderHeight();
// The height of a list item: the font's line, at least a badge.
int ItemHeight();
void MeasureEntryItem(MEASUREITEMSTRUCT* item);
void ShowShortView();
void ShowLongView();
// Makes the columns of a multi-column (short view) list as wide as its items.
void FitColumnsToItems(HWND list);
// Makes the list font and takes its measures (digit and em widths, line
// height) for the window's DPI.
void CreateListFont(HWND window);
