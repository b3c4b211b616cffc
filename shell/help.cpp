// Help pages, shown in the user's browser.
#include <windows.h>

#include "shell/shell.h"

void ShowHelpPage(const char*) {}
