// The readers and writers of the directory formats.  Each works on the file
// named by fileName and reports its failures in message boxes owned by `owner`.
#pragma once

#include "platform/platform.h"

// Full path of the file the last Open or Save As chose, as UTF-8 (the desktop
// program's dialogs give any Unicode name; 1024 bytes hold the longest path
// they give); defined in formats/formats.cpp.
extern char fileName[1024];

void ReadProcommFile(WindowRef owner);
void WriteProcommFile(WindowRef owner);
void ReadProcommPlusFile(WindowRef owner);
void WriteProcommPlusFile(WindowRef owner);
void ReadTelixFile(WindowRef owner);
void WriteTelixFile(WindowRef owner);
// Text import (formats/textimport.h): runs the Field Definition dialog first.
void ReadTextFile(WindowRef owner);
