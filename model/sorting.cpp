#include "model/sorting.h"

void SortEntries(int) {}
