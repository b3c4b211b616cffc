// The About box.
#include <windows.h>

#include "resources/resource.h"
#include "shell/shell.h"

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;  // the dialog manager puts the focus on the default button
    case WM_COMMAND:
        // OK, and IDCANCEL for Escape and the system menu's Close.
        if (LOWORD(wParam) == IDC_ABOUT_OK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

void RunAboutBox() { DialogBoxA(shellState.appInstance, "Help_About", shellState.mainWindow, AboutDlgProc); }
