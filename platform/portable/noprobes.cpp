// The probes of the standard-library platform where nobody watches: nothing is
// noted and nothing fails.  Linked into the command line only.
#include "platform/portable/probes.h"

namespace portable::probe {

bool RefuseAllocation(uint32_t) { return false; }
void BlockMade() {}
void BlockFreed() {}
bool FailRead() { return false; }
bool FailWrite() { return false; }
bool ClipboardHeld() { return false; }
void ListChanged(ListRef, const char*, int32_t, int32_t) {}

}  // namespace portable::probe
