// Entry points of the desktop program's shell, in blocks headed by the file
// that defines them.  Its state is one struct, in shell/state.h.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/state.h"

// ---- Start-up: window classes, main window, status bar and list (startup.cpp)

BOOL RegisterClasses(HINSTANCE instance);
BOOL InitInstance(HINSTANCE instance, int showCommand);
void InitMainWindow(HWND window);

// Tears the shell down to its start-up state so that tests can start again.
void ResetShellState();

// ---- Main window (mainwnd.cpp)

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

// ---- Today's lists in File Open and Save As (listfiles.cpp)

// The types of the Open dialog in its order (the design's four, then today's
// lists the pipeline reads; "All files" after them) and of Save As (the
// design's three, then the lists the pipeline writes).
const std::vector<const dialmorph::TypeInfo*>& OpenDialogTypes();
const std::vector<const dialmorph::TypeInfo*>& SaveDialogTypes();
uint32_t AllFilesIndex();
// The Open dialog's 1-based index of a type; 0 for none.
uint32_t OpenIndexOf(const dialmorph::TypeInfo* type);
// The dialogs' filter lists (the design's first, exactly as they were).
const wchar_t* OpenFilterText();
const wchar_t* SaveFilterText();
// Reads fileName as one of today's lists into the empty table: narrowed to
// DOS entries as the command line narrows it, the losses told first.
void ReadListFile(HWND owner, const dialmorph::TypeInfo& type);
// The list the table was read from is no longer the table's source.
void ForgetOpenedList();
// Saves the table (or the list it was read from, while unchanged) as a list
// type into fileName; true when the file was written.
bool WriteListFile(HWND owner, const dialmorph::TypeInfo& to);
// Before the design's writer of a DOS type: when addresses do not fit the
// phone field, offers a DOSBox phone book and writes both.  0 when the
// design's writer is to save as usual, 1 when both were saved, -1 when the
// save was cancelled or failed (and told).
int SaveDirectoryWithPhoneBook(HWND owner, const dialmorph::TypeInfo& to);
// The losses of a conversion in a dialog, with `details` (made only when
// asked for) behind its Details button.
void ShowLosses(HWND owner, const std::string& text, const std::function<std::string()>& details);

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

#include "shell/listdraw.h"
