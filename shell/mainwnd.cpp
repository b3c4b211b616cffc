// The main window: one switch on the message, one short handler per message or
// command.  The work behind most commands lives elsewhere; this is the hub.
#include <windows.h>
#include <shellapi.h>
#include <windowsx.h>

#include <string>

#include "model/editcmds.h"
#include "model/entrytable.h"
#include "model/sorting.h"
#include "platform/win32/widepath.h"
#include "platform/win32/win32_handles.h"
#include "resources/resource.h"
#include "shell/shell.h"

void LayoutChildren(int width, int height) {
    HWND list = EntryListWindow();
    if (!list) return;
    const int bar = StatusBarHeight();
    // The long view's column titles stand above its list.
    const int top = shellState.longView && shellState.columnHeader ? HeaderHeight() : 0;
    if (shellState.columnHeader) {
        MoveWindow(shellState.columnHeader, 0, 0, width, HeaderHeight(), TRUE);
        ShowWindow(shellState.columnHeader, top ? SW_SHOWNA : SW_HIDE);
    }
    MoveWindow(list, 0, top, width, height - bar - top, TRUE);
    // The bar is as tall as the whole client area; only its top rows show.
    MoveWindow(shellState.statusBar, 0, height - bar, width, height, TRUE);
}

namespace {

void EnableItem(HMENU menu, UINT id, bool enabled) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

// Runs each time a menu opens, and before an accelerator becomes a command: a
// greyed item also silences its key.
void UpdateMenuState(HMENU menu) {
    const bool selection = SelectionExists();
    const bool entries = EntriesExist();
    EnableItem(menu, IDM_SAVEAS, DirectoryExists());
    EnableItem(menu, IDM_CUT, selection);
    EnableItem(menu, IDM_COPY, selection);
    EnableItem(menu, IDM_PASTE, ClipIsFormatAvailable(recordClipFormat));
    EnableItem(menu, IDM_DELETE, selection);
    EnableItem(menu, IDM_SELECTALL, entries);
    for (UINT id = IDM_SORT_NAME; id <= IDM_SORT_PROTOCOL; ++id) EnableItem(menu, id, entries);
    CheckMenuItem(menu, IDM_VIEW_SHORT, MF_BYCOMMAND | (shellState.longView ? MF_UNCHECKED : MF_CHECKED));
    CheckMenuItem(menu, IDM_VIEW_LONG, MF_BYCOMMAND | (shellState.longView ? MF_CHECKED : MF_UNCHECKED));
    const bool dos = shellState.codePage == CodePage::Cp437;
    CheckMenuItem(menu, IDM_VIEW_CP437, MF_BYCOMMAND | (dos ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, IDM_VIEW_CP1252, MF_BYCOMMAND | (dos ? MF_UNCHECKED : MF_CHECKED));
    CheckMenuItem(menu, IDM_VIEW_PASSWORDS, MF_BYCOMMAND | (shellState.showPasswords ? MF_CHECKED : MF_UNCHECKED));
}

// Selected items are filled while the list has the focus and only framed while
// it has not, so a focus change repaints them.  Items above the top are not seen.
void RedrawSelected() {
    HWND list = EntryListWindow();
    if (!list) return;
    // Indices and count in 32 bits, as the list of a large import holds them.
    // The walk ends after the last item that shows (below the list's bottom,
    // or right of its edge in the short view's columns): a directory of
    // 70,000 entries must not cost 70,000 questions per focus change.
    RECT client;
    GetClientRect(list, &client);
    auto top = static_cast<int32_t>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    for (int32_t i = top; i >= 0 && i < ListCount(ToListRef(list)); ++i) {
        RECT r;
        if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) == LB_ERR) break;
        if (r.top >= client.bottom || r.left >= client.right) break;
        if (ListGetSel(ToListRef(list), i) > 0) InvalidateRect(list, &r, TRUE);
    }
}

// Closing never asks about unsaved changes: the window goes at once.  The
// settings are kept first, while the window still has its place.
void CloseDown() {
    SaveSettings();
    ReleaseTable();
    // The help pages open in the user's browser, which outlives us: nothing to close.
    PostQuitMessage(0);
}

namespace {

// The list reports a double-click on its empty area too, where no entry
// stands.  The click is the message the list is handling now: its position is
// the one the system recorded for it.
bool DoubleClickOnItem() {
    HWND list = EntryListWindow();
    if (!list) return false;
    DWORD pos = GetMessagePos();
    POINT at = {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    ScreenToClient(list, &at);
    LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(at.x, at.y));
    RECT item;
    return HIWORD(hit) == 0 &&
           SendMessageA(list, LB_GETITEMRECT, LOWORD(hit), reinterpret_cast<LPARAM>(&item)) != LB_ERR &&
           PtInRect(&item, at);
}

void OnListNotification(int code) {
    switch (code) {
    case LBN_DBLCLK:
        if (DoubleClickOnItem()) OpenEntryDataDialog();
        break;
    case LBN_SETFOCUS:
        shellState.listHasFocus = true;
        RedrawSelected();
        break;
    case LBN_KILLFOCUS:
        shellState.listHasFocus = false;
        RedrawSelected();
        break;
    default: break;
    }
}

// The handlers, in the shapes of the <windowsx.h> message crackers.

BOOL OnCreate(HWND window, LPCREATESTRUCT) {
    InitMainWindow(window);
    return TRUE;
}

void OnDestroy(HWND) { CloseDown(); }

void OnSize(HWND, UINT, int width, int height) { LayoutChildren(width, height); }

void OnSetFocus(HWND, HWND) {
    if (EntryListWindow()) SetFocus(EntryListWindow());
}

void OnClose(HWND window) { DestroyWindow(window); }

// The first file dropped opens as File > Open would open it, its type told
// from the file; the others are left alone (one directory is open at a time).
void OnDropFiles(HWND window, HDROP drop) {
    UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    if (length && DragQueryFileW(drop, 0, path.data(), length + 1)) {
        path.resize(length);
        DragFinish(drop);
        OpenPath(window, Utf8Path(path.c_str()).c_str(), 0);
        return;
    }
    DragFinish(drop);
}

void OnDrawItem(HWND, const DRAWITEMSTRUCT* item) { DrawEntryItem(item); }

void OnMeasureItem(HWND, MEASUREITEMSTRUCT* item) { MeasureEntryItem(item); }

void OnInitMenu(HWND, HMENU menu) { UpdateMenuState(menu); }

// Enter on the list opens the selected entry, as a double-click does; every
// other key keeps the list's own handling.
int OnVkeyToItem(HWND, UINT key, HWND list, int) {
    if (key != VK_RETURN || list != EntryListWindow()) return -1;
    OpenEntryDataDialog();
    return -2;
}

// The texts are drawn anew in the other character set; their bytes, the
// selection and the view stay as they are.
void SetCodePage(CodePage cp) {
    shellState.codePage = cp;
    ListInvalidate(entryTable.entryList);
}

void TogglePasswords() {
    shellState.showPasswords = !shellState.showPasswords;
    ListInvalidate(entryTable.entryList);
}

// Copy and Cut put the entries on the clipboard as text too, taken before a
// Cut removes them; only once the records are there (the clipboard may be
// held by another program), so the two always go together.
void CopyWithText(HWND window, bool cut) {
    const std::wstring text = SelectedEntriesAsText();
    if (cut)
        CmdEditCut(ToWindowRef(window));
    else
        CmdEditCopy(ToWindowRef(window));
    if (!text.empty() && GetClipboardOwner() == window && IsClipboardFormatAvailable(recordClipFormat))
        AddTextToClipboard(window, text);
}

void OpenRecentFile(HWND window, size_t k) {
    if (k >= shellState.recentFiles.size()) return;
    const RecentFile recent = shellState.recentFiles[k];
    OpenPath(window, recent.path.c_str(), recent.type);
}

void OnCommand(HWND window, int id, HWND control, UINT code) {
    const WindowRef owner = ToWindowRef(window);
    switch (id) {
    case ID_ENTRYLIST: OnListNotification(static_cast<int>(code)); break;
    case IDM_OPEN: FileOpen(window); break;
    case IDM_SAVEAS: FileSaveAs(window); break;
    case IDM_EXIT: PostMessageA(window, WM_CLOSE, 0, 0); break;
    case IDM_CUT: CopyWithText(window, true); break;
    case IDM_COPY: CopyWithText(window, false); break;
    case IDM_PASTE: CmdEditPaste(owner); break;
    case IDM_DELETE: CmdEditDelete(); break;
    case IDM_SELECTALL: CmdEditSelectAll(); break;
    case IDM_SORT_NAME:
    case IDM_SORT_PHONE:
    case IDM_SORT_DATE:
    case IDM_SORT_CALLS:
    case IDM_SORT_BAUD:
    case IDM_SORT_PROTOCOL: SortEntries(id); break;
    case IDM_VIEW_SHORT: ShowShortView(); break;
    case IDM_VIEW_LONG: ShowLongView(); break;
    case IDM_VIEW_CP437: SetCodePage(CodePage::Cp437); break;
    case IDM_VIEW_CP1252: SetCodePage(CodePage::Cp1252); break;
    case IDM_VIEW_PASSWORDS: TogglePasswords(); break;
    case IDM_RECENT_FIRST:
    case IDM_RECENT_FIRST + 1:
    case IDM_RECENT_FIRST + 2:
    case IDM_RECENT_FIRST + 3: OpenRecentFile(window, static_cast<size_t>(id - IDM_RECENT_FIRST)); break;
    case IDM_HELP_CONTENTS: ShowHelpPage(kHelpContents); break;
    case IDM_HELP_SEARCH: ShowHelpPage(kHelpSearch); break;
    case IDM_HELP_HELP: ShowHelpPage(kHelpHowTo); break;
    case IDM_ABOUT: RunAboutBox(); break;
    default: FORWARD_WM_COMMAND(window, id, control, code, DefWindowProcW); break;
    }
}

}  // namespace

LRESULT CALLBACK MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        HANDLE_MSG(window, WM_CREATE, OnCreate);
        HANDLE_MSG(window, WM_DESTROY, OnDestroy);
        HANDLE_MSG(window, WM_SIZE, OnSize);
        HANDLE_MSG(window, WM_SETFOCUS, OnSetFocus);
        HANDLE_MSG(window, WM_CLOSE, OnClose);
        HANDLE_MSG(window, WM_DRAWITEM, OnDrawItem);
        HANDLE_MSG(window, WM_MEASUREITEM, OnMeasureItem);
        HANDLE_MSG(window, WM_INITMENU, OnInitMenu);
        HANDLE_MSG(window, WM_COMMAND, OnCommand);
        HANDLE_MSG(window, WM_VKEYTOITEM, OnVkeyToItem);
        HANDLE_MSG(window, WM_DROPFILES, OnDropFiles);
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}
