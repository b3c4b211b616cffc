// The Edit commands and the clipboard transfer format other running copies read:
// "ZOLK" holds the records (n x 128 bytes and 4 zero bytes), "ZOLKCNT" their count.
#pragma once

#include <cstdint>

#include "platform/platform.h"

extern uint32_t recordClipFormat;  // "ZOLK"
extern uint32_t countClipFormat;   // "ZOLKCNT"

// Registers the two formats by name (every instance gets the same numbers).
void RegisterEntryClipFormats();

// `owner` owns the clipboard and the message boxes (the main window).
void CmdEditCut(WindowRef owner);
void CmdEditCopy(WindowRef owner);
void CmdEditPaste(WindowRef owner);
void CmdEditDelete();
void CmdEditSelectAll();
