// File Open and Save As.
#include <windows.h>

#include "shell/shell.h"

void FileOpen(HWND) {}
void FileSaveAs(HWND) {}
