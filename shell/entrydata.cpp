// The Entry Data dialog.
#include <windows.h>

#include "shell/shell.h"

void OpenEntryDataDialog() {}
INT_PTR CALLBACK EntryDataDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
