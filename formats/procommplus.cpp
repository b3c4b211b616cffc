/*
 * Procomm Plus reader and writer entry points; both ignore the window and do nothing.
 */
#include "formats/formats.h"

void ReadProcommPlusFile(WindowRef) {}
void WriteProcommPlusFile(WindowRef) {}
