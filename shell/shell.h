// State and entry points of the desktop program's shell.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

extern HINSTANCE appInstance;
extern HWND mainWindow;
extern HWND statusBar;
extern HACCEL accelTable;
extern char parityNames[5][32];
extern char entriesLabel[32];
extern HBITMAP badgeBitmap;
extern uint32_t filterIndex;
extern HFONT entryFont;
extern int16_t digitWidth;
extern int16_t emWidth;
extern int16_t lineHeight;
extern int16_t longView;
extern int16_t listHasFocus;

BOOL RegisterClasses(HINSTANCE instance);
BOOL InitInstance(HINSTANCE instance, int showCommand);
void InitMainWindow(HWND window);

LRESULT CALLBACK MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK INFOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The entry list as a window (the table keeps it as an opaque ListRef).
HWND EntryListWindow();
void SetEntryListWindow(HWND list);

// Tears the shell down to its start-up state so that tests can start again.
void ResetShellState();

// File commands (Open and Save As with the common dialogs).
void FileOpen(HWND owner);
void FileSaveAs(HWND owner);

// Opens the Entry Data dialog on the lowest-numbered selected entry (a double-click).
void OpenEntryDataDialog();
INT_PTR CALLBACK EntryDataDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FieldDefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Opens one page of the HTML help (next to the executable) in the user's
// browser; a failure is told in a message box owned by `owner` (the main
// window when null).
void ShowHelpPage(const char* page, HWND owner = nullptr);

// The help pages that stand for the old help file's requests.
constexpr const char kHelpContents[] = "index.html";           // Help Contents, F1
constexpr const char kHelpSearch[] = "search.html";            // Search for Help on...
constexpr const char kHelpHowTo[] = "using-help.html";         // How to Use Help
constexpr const char kHelpEntryData[] = "entrydata.html";      // context 1
constexpr const char kHelpFieldDef[] = "fielddef.html";  // context 2
constexpr int kHelpContextEntryData = 1;
constexpr int kHelpContextFieldDef = 2;
// Opens the topic of a dialog's Help button (contexts 1 and 2; any other the contents).
void ShowHelpContext(int context, HWND owner = nullptr);
// Full path of a help page: the "help" folder next to the executable.  False
// when the path does not fit.
bool HelpPagePath(const char* page, char* path, size_t size);

// Main window (mainwnd.cpp).
void LayoutChildren(int width, int height);
void UpdateMenuState(HMENU menu);
void RedrawSelected();
void CloseDown();

// About box (about.cpp).
void RunAboutBox();
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Entry list drawing and views (listdraw.cpp).
constexpr DWORD kShortViewStyle = 0x50101F19;
constexpr DWORD kLongViewStyle = 0x50301D19;
void DrawEntryItem(const DRAWITEMSTRUCT* item);
void MeasureEntryItem(MEASUREITEMSTRUCT* item);
void ShowShortView();
void ShowLongView();
// Makes the columns of a multi-column (short view) list as wide as its items.
void FitColumnsToItems(HWND list);

// Status bar (statusbar.cpp): the text PaintStatus draws, "N Entries" and eight
// blanks; returns its length.
int FormatStatusText(char* buf, size_t size);
