// The Field Definition dialog the text import runs.
#include <windows.h>

#include "formats/textimport.h"
#include "platform/platform.h"

void RunFieldDefinitionDialog(WindowRef, const char*) {}
