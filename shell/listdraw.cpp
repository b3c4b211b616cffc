// The entry list: every item is drawn from its record (the list box itself
// stores nothing), in the short view (badge and name, in columns) or the long
// view (one row per entry, nine columns).
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "shell/listdraw.h"

#include "model/direntry.h"
#include "model/entrytable.h"
#include "platform/win32/win32_handles.h"
#include "resources/resource.h"
#include "shell/fieldtext.h"
#include "shell/state.h"

namespace {

constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;  // 0x0824
// At 96 DPI; drawn at Scaled() of them.
constexpr int kTextLeft = 20;
constexpr int kBadgeLeft = 2;
constexpr int kBadgeSize = 16;  // also the tiles' size in the bitmap

// Restores the request's device context on every way out.
class SavedDC {
public:
    explicit SavedDC(HDC dc) : dc_(dc), id_(SaveDC(dc)) {}
    ~SavedDC() { RestoreDC(dc_, id_); }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC dc_;
    int id_;
};

// Holds the record of one item.  When another operation already holds the
// table (a message box it shows lets the list repaint), the item borrows that
// lock instead of taking and dropping its own, which would leave the other
// operation with no address.
class ItemRecord {
public:
    explicit ItemRecord(int32_t index) : borrowed_(entryTable.currentEntry != nullptr) {
        if (!borrowed_) LockTable();
        record_ = entryTable.currentEntry ? EntryAt(index) : nullptr;
    }
    ~ItemRecord() {
        if (!borrowed_ && entryTable.currentEntry) UnlockTable();
    }
    const DirEntry* get() const { return record_; }
    ItemRecord(const ItemRecord&) = delete;
    ItemRecord& operator=(const ItemRecord&) = delete;

private:
    bool borrowed_;
    const DirEntry* record_ = nullptr;
};

void FillOrFrame(HDC dc, const RECT& item, bool selected) {
    HBRUSH brush = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (shellState.listHasFocus) {
        FillRect(dc, &item, brush);
    } else {
        RECT frame = item;
        frame.right -= 1;
        frame.bottom -= 1;
        FrameRect(dc, &frame, brush);
    }
    DeleteObject(brush);
}

// Mask by AND, then badge by OR, so the list's background shows around it.  A
// code outside the table has no badge: it never copies from beyond the bitmap.
// Above 96 DPI the tile grows with the text, so the rate stays legible.
void DrawBadge(HDC dc, HDC memory, const RECT& item, uint8_t baudCode) {
    HGDIOBJ previous = shellState.badgeBitmap ? SelectObject(memory, shellState.badgeBitmap) : nullptr;
    if (previous) {
        auto code = static_cast<int8_t>(baudCode);
        if (code >= 0 && code < kBaudCount) {
            int sx = code * kBadgeSize;
            int x = item.left + Scaled(kBadgeLeft), y = item.top;
            const int size = Scaled(kBadgeSize);
            if (size == kBadgeSize) {
                BitBlt(dc, x, y, kBadgeSize, kBadgeSize, memory, sx, kBadgeSize, SRCAND);
                BitBlt(dc, x, y, kBadgeSize, kBadgeSize, memory, sx, 0, SRCPAINT);
            } else {
                SetStretchBltMode(dc, COLORONCOLOR);
                StretchBlt(dc, x, y, size, size, memory, sx, kBadgeSize, kBadgeSize, kBadgeSize, SRCAND);
                StretchBlt(dc, x, y, size, size, memory, sx, 0, kBadgeSize, kBadgeSize, SRCPAINT);
            }
        }
        SelectObject(memory, previous);
    }
}

// A record's text field may fill its whole width without a NUL when it came
// from another program's clipboard data: never read past the field.  Its bytes
// are characters of the chosen DOS code page, not of the system's.
template <size_t N>
void DrawField(HDC dc, const RECT& r, const char (&field)[N]) {
    std::wstring text = FieldToWide(field, N, shellState.codePage);
    RECT cell = r;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell, kTextFormat);
}

void DrawColumnText(HDC dc, const RECT& r, const char* text) {
    RECT cell = r;
    DrawTextA(dc, text, -1, &cell, kTextFormat);
}

// The long view's columns: where each starts, in digit widths from the name.
enum Column : int { kName, kPhone, kSettings, kLastCall, kCalls, kProtocol, kTerminal, kPassword, kScript, kColumns };
constexpr int kColumnStart[kColumns] = {0, 25, 43, 49, 56, 63, 79, 88, 102};

// Column `k` of a row whose text starts at `left`: it ends where the next
// begins, a little before, so that a long text (a 25-character name of wide
// letters) is cut rather than drawn into its neighbour.  The last runs on.
RECT ColumnRect(const RECT& row, int left, int k) {
    RECT r = row;
    r.left = left + kColumnStart[k] * shellState.digitWidth;
    if (k + 1 < kColumns) r.right = left + kColumnStart[k + 1] * shellState.digitWidth - Scaled(2);
    return r;
}

// A password shows as bullets unless the user asked to see passwords; an
// empty one shows nothing, as there is nothing to hide.
void DrawPassword(HDC dc, const RECT& r, const DirEntry& e) {
    if (shellState.showPasswords || e.password[0] == '\0') return DrawField(dc, r, e.password);
    RECT cell = r;
    DrawTextW(dc, L"\x2022\x2022\x2022\x2022", 4, &cell, kTextFormat);
}

void DrawLongColumns(HDC dc, const RECT& row, int left, const DirEntry& e) {
    char buf[16];
    DrawField(dc, ColumnRect(row, left, kPhone), e.phone);
    FormatSettings(e, buf);
    DrawColumnText(dc, ColumnRect(row, left, kSettings), buf);
    DrawField(dc, ColumnRect(row, left, kLastCall), e.lastCall);
    uint16_t calls;
    std::memcpy(&calls, &e.totalCalls, sizeof calls);
    std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(calls));
    DrawColumnText(dc, ColumnRect(row, left, kCalls), buf);
    DrawColumnText(dc, ColumnRect(row, left, kProtocol), ProtocolDisplayName(e.protocolCode, buf));
    DrawColumnText(dc, ColumnRect(row, left, kTerminal), TerminalDisplayName(e.terminalCode, buf));
    DrawPassword(dc, ColumnRect(row, left, kPassword), e);
    DrawField(dc, ColumnRect(row, left, kScript), e.script);
}

void DrawRecord(HDC dc, const RECT& item, const DirEntry& e, bool selected) {
    SelectObject(dc, shellState.entryFont);
    const bool highlight = selected && shellState.listHasFocus;
    COLORREF oldText = 0, oldBack = 0;
    if (highlight) {
        oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        oldBack = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    }
    const int left = item.left + Scaled(kTextLeft);
    if (shellState.longView) {
        DrawField(dc, ColumnRect(item, left, kName), e.name);
        DrawLongColumns(dc, item, left, e);
    } else {
        RECT r = item;
        r.left = left;
        DrawField(dc, r, e.name);
    }
    if (highlight) {
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
    }
}

// Badge and texts of item `index`; an item beyond the table, or one without a
// memory context for its badge, keeps only its background.
void DrawItemContents(HDC dc, const RECT& rect, int32_t index, bool selected) {
    if (index >= entryTable.entryCount) return;
    ItemRecord record(index);
    if (!record.get()) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    DrawBadge(dc, memory, rect, record.get()->baudCode);
    DeleteDC(memory);
    DrawRecord(dc, rect, *record.get(), selected);
}

// The list box scrolls sideways by itself (bar, keys, wheel); the titles
// above it learn of it here, after each message the list handled.

LRESULT CALLBACK SidewaysScrollProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = CallWindowProcA(shellState.listProc, list, message, wParam, lParam);
    if (message != WM_NCDESTROY && shellState.columnHeader && list == EntryListWindow()) {
        int pos = GetScrollPos(list, SB_HORZ);
        if (pos != shellState.headerScroll) {
            shellState.headerScroll = pos;
            InvalidateRect(shellState.columnHeader, nullptr, TRUE);
        }
    }
    return result;
}

void FollowSidewaysScroll(HWND list) {
    shellState.headerScroll = 0;
    shellState.listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SidewaysScrollProc)));
}

void PaintHeader(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // Titles in a lighter, smaller face than the entries, so that each fits
    // over its column ("Settings" over five characters of 8-1-N).
    if (!shellState.titleFont || shellState.titleFontDpi != shellState.dpi) {
        if (shellState.titleFont) DeleteObject(shellState.titleFont);
        shellState.titleFontDpi = shellState.dpi;
        shellState.titleFont = CreateFontA(-MulDiv(8, shellState.dpi > 0 ? shellState.dpi : 96, 72), 0, 0, 0, FW_NORMAL,
                                           FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    }
    HGDIOBJ oldFont = SelectObject(dc, shellState.titleFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    HWND list = EntryListWindow();
    const int scroll = list ? GetScrollPos(list, SB_HORZ) : 0;
    const int left = Scaled(kTextLeft) - scroll;
    for (int k = 0; k < kColumns; ++k) {
        char title[32];
        LoadText(IDS_COLUMN_NAME + k, title, sizeof title);
        RECT r = ColumnRect(client, left, k);
        DrawTextA(dc, title, -1, &r, kTextFormat);
    }
    // A line under the titles, as a header control draws it.
    RECT line = {client.left, client.bottom - 1, client.right, client.bottom};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

// The list is made between the titles (long view) and the status bar, one
// pixel row short of the bar until the next size change, as at start-up.
int ListBottom(const RECT& client) {
    if (!shellState.statusBar) return client.bottom - 1;
    RECT bar;
    GetWindowRect(shellState.statusBar, &bar);
    MapWindowPoints(nullptr, shellState.mainWindow, reinterpret_cast<POINT*>(&bar), 2);
    return bar.top - 1;
}

void ShowView(bool longView, DWORD style, int extentEms) {
    shellState.longView = longView;
    HWND old = EntryListWindow();
    if (!old) return;
    // The count in 32 bits: a text import or a paste can make more items than
    // a 16-bit index reaches.  A list that answers with an error has no items.
    int32_t count = ListCount(ToListRef(old));
    if (count < 0) count = 0;
    const bool hadFocus = GetFocus() == old;
    // Forget the old list before it goes: losing the focus as it is destroyed
    // would otherwise walk all its items for selected ones to redraw, and the
    // main window would hand the focus back to the dying list.
    SetEntryListWindow(nullptr);
    DestroyWindow(old);
    RECT client;
    GetClientRect(shellState.mainWindow, &client);
    // The long view's titles stand above its list.
    const int top = longView && shellState.columnHeader ? HeaderHeight() : 0;
    if (shellState.columnHeader) {
        MoveWindow(shellState.columnHeader, 0, 0, client.right, HeaderHeight(), TRUE);
        ShowWindow(shellState.columnHeader, top ? SW_SHOWNA : SW_HIDE);
        InvalidateRect(shellState.columnHeader, nullptr, TRUE);
    }
    HWND list =
        CreateWindowA("LISTBOX", nullptr, style, 0, top, client.right, ListBottom(client) - top, shellState.mainWindow,
                      reinterpret_cast<HMENU>(ID_ENTRYLIST), shellState.appInstance, nullptr);
    SetEntryListWindow(list);
    if (!list) return;
    if (longView) FollowSidewaysScroll(list);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extentEms * shellState.emWidth + Scaled(20)), 0);
    FitColumnsToItems(list);
    ListSetRedraw(entryTable.entryList, false);
    // Room for every item at once: grown item by item, the list's storage
    // would be copied over and over for a directory of 70,000 entries.
    SendMessageA(list, LB_INITSTORAGE, static_cast<WPARAM>(count), 0);
    for (int32_t i = 0; i < count; ++i) ListAddItem(entryTable.entryList);
    ListSetRedraw(entryTable.entryList, true);
    ListInvalidate(entryTable.entryList);
    // The keys go on working where the user left them.
    if (hadFocus) SetFocus(list);
}

}  // namespace

void DrawEntryItem(const DRAWITEMSTRUCT* item) {
    if (item->CtlType != ODT_LISTBOX || item->CtlID != ID_ENTRYLIST) return;
    if (!entryTable.entryBlock) return;
    // The list asks for item -1 when it has no items.  The index is read in 32
    // bits: a list of a text import or a paste may hold more than 32,767 items.
    auto index = static_cast<int32_t>(item->itemID);
    if (index < 0) return;

    HDC dc = item->hDC;
    SavedDC saved(dc);
    if (item->itemAction & ODA_FOCUS) {
        // It inverts: the list's second request takes it away again.
        DrawFocusRect(dc, &item->rcItem);
        return;
    }
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    // With the focus the item is filled before its texts; without it, its frame
    // is drawn after them, so that no text's background covers an edge of it.
    if (shellState.listHasFocus) FillOrFrame(dc, item->rcItem, selected);
    DrawItemContents(dc, item->rcItem, index, selected);
    if (!shellState.listHasFocus) FillOrFrame(dc, item->rcItem, selected);
}

namespace {

int ItemWidth() { return 25 * shellState.digitWidth + Scaled(kTextLeft); }

}  // namespace

int ItemHeight() { return shellState.lineHeight >= Scaled(kBadgeSize) ? shellState.lineHeight : Scaled(kBadgeSize); }

int HeaderHeight() { return ItemHeight() + Scaled(4); }

LRESULT CALLBACK HEADWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PaintHeader(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void MeasureEntryItem(MEASUREITEMSTRUCT* item) {
    if (item->CtlType != ODT_LISTBOX || item->CtlID != ID_ENTRYLIST) return;
    item->itemHeight = static_cast<UINT>(ItemHeight());
    item->itemWidth = static_cast<UINT>(ItemWidth());
}

// The list box ignores the item width for its columns and keeps a default that
// cuts long names off; the short view's columns are made as wide as an item.
void FitColumnsToItems(HWND list) {
    if (list && (GetWindowLongA(list, GWL_STYLE) & LBS_MULTICOLUMN))
        SendMessageA(list, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(ItemWidth()), 0);
}

// A view command re-creates the list even when that view is shown: the new list
// starts with no selection at its first item.
void ShowShortView() { ShowView(false, kShortViewStyle, 25); }
void ShowLongView() { ShowView(true, kLongViewStyle, 90); }

void CreateListFont(HWND window) {
    HDC dc = GetDC(window);
    if (!shellState.dpi) shellState.dpi = GetDeviceCaps(dc, LOGPIXELSY);
    shellState.entryFont = CreateFontA(-MulDiv(9, shellState.dpi, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                       ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    SelectObject(dc, shellState.entryFont);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    shellState.lineHeight = static_cast<int16_t>(tm.tmHeight + tm.tmExternalLeading);
    SIZE size;
    GetTextExtentPoint32A(dc, "8", 1, &size);
    shellState.digitWidth = static_cast<int16_t>(size.cx);
    GetTextExtentPoint32A(dc, "M", 1, &size);
    shellState.emWidth = static_cast<int16_t>(size.cx);
    ReleaseDC(window, dc);
}
