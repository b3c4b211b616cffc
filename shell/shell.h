// State and entry points of the desktop program's shell, in blocks headed by
// the file that defines them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/codepage.h"

// ---- What the window shows, as the View menu sets it (startup.cpp)

// A file the File menu offers to open again, with the type it was read or
// written as (1-based, as the Open dialog lists them).
struct RecentFile {
    std::string path;  // UTF-8
    uint32_t type;
};
constexpr size_t kRecentFiles = 4;

struct ShellState {
    // The character set the record texts are drawn and edited in.
    CodePage codePage = CodePage::Cp437;
    // The long view's password column shows the passwords, not bullets.
    bool showPasswords = false;
    // Pixels per logical inch the window is drawn for; 0 until start-up
    // asks the screen (a test may set it first).
    int dpi = 0;
    // Where the settings live under HKEY_CURRENT_USER; empty keeps none (the
    // program sets it, tests leave it empty or use their own key).
    std::wstring settingsKey;
    // Newest first, at most kRecentFiles.
    std::vector<RecentFile> recentFiles;
};
extern ShellState shellState;

// `pixels` at 96 DPI, scaled to the window's DPI.
int Scaled(int pixels);

// ---- Start-up: window classes, main window, status bar and list (startup.cpp)

extern HINSTANCE appInstance;
extern HWND mainWindow;
extern HWND statusBar;
extern HWND columnHeader;  // the long view's column titles, hidden in the short view
extern HACCEL accelTable;
extern char parityNames[5][32];
extern char entriesLabel[32];
extern HBITMAP badgeBitmap;
extern HFONT entryFont;
extern int16_t digitWidth;
extern int16_t emWidth;
extern int16_t lineHeight;

BOOL RegisterClasses(HINSTANCE instance);
BOOL InitInstance(HINSTANCE instance, int showCommand);
void InitMainWindow(HWND window);

// The entry list as a window (the table keeps it as an opaque ListRef).
HWND EntryListWindow();
void SetEntryListWindow(HWND list);

// Tears the shell down to its start-up state so that tests can start again.
void ResetShellState();

// ---- Main window (mainwnd.cpp)

extern int16_t listHasFocus;

LRESULT CALLBACK MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void LayoutChildren(int width, int height);
void UpdateMenuState(HMENU menu);
void RedrawSelected();
void CloseDown();

// ---- Status bar (statusbar.cpp; PaintStatus is declared in platform/platform.h)

LRESULT CALLBACK INFOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The bar's height: 22 pixels at 96 DPI, grown with the DPI and its font.
int StatusBarHeight();
// The text PaintStatus draws, "N Entries" and eight blanks; returns its length.
int FormatStatusText(char* buf, size_t size);

// ---- File commands: Open and Save As with the common dialogs (filecmds.cpp)

extern uint32_t filterIndex;

void FileOpen(HWND owner);
void FileSaveAs(HWND owner);
// The type of a file (1-based, as the Open dialog lists them) told by its
// contents and name as the command line tells it: a Telix signature, a name
// ending in .txt, then the Procomm and Procomm Plus sizes; 0 when none fits.
uint32_t DetectFileType(const char* path);
// Opens a file without the dialog (given at start, dropped on the window, or
// chosen from the recent files) as File > Open would; type 0 tells the type
// from the file.  True when a directory was read.
bool OpenPath(HWND owner, const char* path, uint32_t type);

// ---- Settings kept between runs, the title and the recent files (settings.cpp)

// Reads the settings (view, code page, passwords, recent files, window
// placement) from shellState.settingsKey; WINDOWPLACEMENT's length is 0 when
// none is kept.
void LoadSettings(WINDOWPLACEMENT* placement);
// Writes them, with the main window's placement.
void SaveSettings();
// Puts a file first among the recent files and shows them in the File menu.
void RememberRecentFile(const char* path, uint32_t type);
void ShowRecentFiles();
// "NAME - Dialmorph" for the file (UTF-8), or "Dialmorph" for none.
void UpdateTitle(const char* path);

// ---- The clipboard as text (cliptext.cpp)

// The selected entries as tab-separated text: a header line, then one line per
// entry, each ended by CR LF.  Empty when nothing is selected.
std::wstring SelectedEntriesAsText();
// Adds the text to what is on the clipboard (Copy and Cut put it beside the
// records, for text editors and spreadsheets).
void AddTextToClipboard(HWND owner, const std::wstring& text);

// ---- Entry Data dialog (entrydata.cpp)

// Opens the Entry Data dialog on the lowest-numbered selected entry (a double-click).
void OpenEntryDataDialog();
INT_PTR CALLBACK EntryDataDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Field Definition dialog (fielddef.cpp; its state in shell/fielddef.h)

INT_PTR CALLBACK FieldDefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Help pages, shown in the user's browser (help.cpp)

// The help pages that stand for the old help file's requests.
constexpr const char kHelpContents[] = "index.html";       // Help Contents, F1
constexpr const char kHelpSearch[] = "search.html";        // Search for Help on...
constexpr const char kHelpHowTo[] = "using-help.html";     // How to Use Help
constexpr const char kHelpEntryData[] = "entrydata.html";  // context 1
constexpr const char kHelpFieldDef[] = "fielddef.html";    // context 2
constexpr int kHelpContextEntryData = 1;
constexpr int kHelpContextFieldDef = 2;
// Opens one page of the HTML help (next to the executable) in the user's
// browser; a failure is told in a message box owned by `owner` (the main
// window when null).
void ShowHelpPage(const char* page, HWND owner = nullptr);
// Opens the topic of a dialog's Help button (contexts 1 and 2; any other the contents).
void ShowHelpContext(int context, HWND owner = nullptr);
// Full path of a help page: the "help" folder next to the executable.  False
// when the path does not fit.
bool HelpPagePath(const char* page, char* path, size_t size);

// ---- About box (about.cpp)

void RunAboutBox();
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Entry list drawing and views (listdraw.cpp)

extern int16_t longView;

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
