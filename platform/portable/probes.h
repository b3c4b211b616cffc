// The points at which a test program watches the standard-library platform and
// makes it fail, as exhausted memory, a bad disk or another program holding the
// clipboard would.  Each is called once per call of its service.  Which
// definitions a program gets is decided when it is linked, as with the
// platforms themselves: the command line links platform/portable/noprobes.cpp,
// where nothing is noted and nothing fails; the native tests, the fuzz targets
// and the benchmarks link tests/support/fake_platform.cpp, which counts the
// calls and fails the one it was told to.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace portable::probe {

bool RefuseAllocation(uint32_t size);  // true: MemAlloc answers 0
void BlockMade();                      // after MemAlloc made a block
void BlockFreed();                     // after MemFree freed one
bool FailRead();                       // true: FileRead answers kIoError
bool FailWrite();                      // true: FileWrite writes nothing
bool ClipboardHeld();                  // true: ClipOpen fails

// A change made to a list: `call` is "add", "insert", "delete", "reset",
// "redraw", "setsel" or "invalidate", with up to two numbers (kNone when absent).
constexpr int32_t kNone = INT32_MIN;
void ListChanged(ListRef list, const char* call, int32_t a = kNone, int32_t b = kNone);

}  // namespace portable::probe
