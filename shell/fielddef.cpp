// The Field Definition dialog the text import runs.
#include <windows.h>

#include "formats/textimport.h"
#include "platform/platform.h"
#include "shell/shell.h"

void RunFieldDefinitionDialog(WindowRef, const char*) {}
INT_PTR CALLBACK FieldDefDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
