/*
 * Telix reader and writer entry points; both ignore the window and do nothing.
 */
#include "formats/formats.h"

void ReadTelixFile(WindowRef) {}
void WriteTelixFile(WindowRef) {}
