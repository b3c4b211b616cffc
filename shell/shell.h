// State and entry points of the desktop program's shell.
#pragma once

#include <windows.h>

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

// Opens one page of the HTML help (next to the executable) in the user's browser.
void ShowHelpPage(const char* page);
