// Controls of the standard-library platform that only the programs linking it
// (the command line and the native tests) use: the in-memory entry list, the
// messages kept for the front end to show, and where a save writes to.  The
// tests' own switches (failures, counters, the call log) are in
// tests/support/fake_platform.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace portable {

// The in-memory entry list: as many items as the list box would hold, and the
// selection flag of each.
struct MemoryList {
    int32_t count = 0;
    std::vector<bool> selected;  // one flag per item
    bool redraw = true;
};

// A new in-memory list with `items` items; the caller stores it in entryTable.
ListRef CreateList(int32_t items = 0);
void DestroyList(ListRef list);
// The same list by its two names (a test's list carries more than MemoryList).
ListRef ListRefOf(MemoryList* list);
MemoryList& List(ListRef list);

// With no screen, a message box is kept until the front end collects it: the
// command line prints it on stderr (cli/support.cpp), the tests look at it.
struct ShownMessage {
    std::string caption;
    std::string text;
    unsigned flags = 0;
    int id = 0;  // the string the text was loaded from
};
const std::vector<ShownMessage>& Messages();
void ClearMessages();

// With false, a commit no longer flushes the file to disk before it replaces
// the target (for scratch files that are read back and removed at once).
void SetDurableCommit(bool durable);
// While a stream is set, a save (FileCreateReplacing .. FileCommit) writes
// straight into it instead of a file, whatever its path: how the command line
// writes to stdout.  A commit flushes the stream; nothing written can be taken
// back.  The failure switches still apply.  nullptr goes back to files.
void SaveToStream(std::FILE* stream);

// Back to a clean platform: empty clipboard, no formats, no messages, saves to
// files and durable again.  Blocks still allocated are not freed.
void Reset();

// Makes every commit fail until turned off again.  Here rather than with the
// tests' other switches because the save functions read it directly.
void FailCommit(bool fail);

}  // namespace portable
