// What every directory format shares with the file commands that choose it.
#include "formats/formats.h"

char fileName[1024];
