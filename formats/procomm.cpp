/*
 * Holds the path buffer that readers open, up to 255 characters plus NUL; the Procomm reader and
 * writer do nothing with the window.
 */
#include "formats/formats.h"

char fileName[256];

void ReadProcommFile(WindowRef) {}
void WriteProcommFile(WindowRef) {}
