// The design's readers and writers of the directory formats, as the desktop
// program calls them.  Each works on the file named by fileName, fills or reads
// the entry table, and reports its failures in message boxes owned by `owner`.
// They are adapters over the value functions of formats/dos/directory.h
// (formats/dos/directoryfiles.cpp).
#pragma once

#include "platform/platform.h"

// Full path of the file the last Open or Save As chose (256 bytes with the NUL);
// defined in formats/dos/directoryfiles.cpp.
extern char fileName[256];

void ReadProcommFile(WindowRef owner);
void WriteProcommFile(WindowRef owner);
void ReadProcommPlusFile(WindowRef owner);
void WriteProcommPlusFile(WindowRef owner);
void ReadTelixFile(WindowRef owner);
void WriteTelixFile(WindowRef owner);
// Text import (formats/dos/textimport.h): runs the Field Definition dialog first.
void ReadTextFile(WindowRef owner);
