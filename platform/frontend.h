// What a front end supplies to the layers below it: the two calls the design's
// model and file adapters make upward.  Each program that links those adapters
// defines them -- shell/ for dialmorph.exe, tests/support for the tests --
// the way it defines the platform, at link time.  A program that only calls
// the pipeline (the command line, the web page) needs neither.
#pragma once

#include "platform/platform.h"

// Redraws the entry count in the status bar; painting is 1 only for WM_PAINT.
void PaintStatus(int painting);

// Runs the Field Definition dialog over the NUL-terminated preview; it sets
// FieldDefinition and fieldDefAccepted (see formats/dos/textimport.h).
void RunFieldDefinitionDialog(WindowRef owner, const char* preview);
