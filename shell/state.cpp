/*
 * Holds the one shell state, pixel scaling, and the conversions for the entry list's handle.
 */
#include "shell/state.h"

#include "model/entrytable.h"
#include "platform/win32/win32_handles.h"

ShellState shellState;

// A dpi of 0 counts as 96; at 144 DPI, 10 pixels become 15.
int Scaled(int pixels) { return MulDiv(pixels, shellState.dpi > 0 ? shellState.dpi : 96, 96); }

HWND EntryListWindow() { return AsHwnd(entryTable.entryList); }
void SetEntryListWindow(HWND list) { entryTable.entryList = ToListRef(list); }
