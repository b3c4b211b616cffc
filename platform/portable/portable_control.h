// Controls of the portable platform that only its callers (the command line and
// the native tests) use: an in-memory list to stand for the entry list, a record
// of what the logic asked of the screen, and switches that make the n-th
// allocation or write fail so that every failure path can be reached.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace portable {

struct ShownMessage {
    std::string caption;
    std::string text;
    unsigned flags = 0;
};

// One call the logic made on the list, in order ("add", "insert 3", "delete 2",
// "reset", "redraw 0", "redraw 1", "setsel 0 -1", "invalidate").
struct FakeList {
    int32_t count = 0;
    std::vector<bool> selected;   // one flag per item
    bool redraw = true;
    bool recordCalls = true;      // false keeps `calls` empty (the command line)
    std::vector<std::string> calls;
};

// Back to a clean state: no list, empty clipboard, no records, no failures.
// Blocks still allocated are not freed (LiveBlocks() keeps counting them).
void Reset();

// A new in-memory list with `items` items; the caller stores it in entryTable.
ListRef CreateList(int32_t items = 0);
FakeList& List(ListRef list);
void DestroyList(ListRef list);

// Messages shown and the counts the status bar was painted with, in order.
const std::vector<ShownMessage>& Messages();
const std::vector<int32_t>& StatusPaints();
void ClearRecords();

// Failure switches: the n-th (1-based) allocation, write or file creation from
// now on fails; 0 turns the switch off.  The counters say how many calls were
// made since Reset() and let a sweep find every failure point.
void FailAllocation(int n);
void FailWrite(int n);
// The n-th read from now on reports a failure (kIoError), as a bad disk would.
void FailRead(int n);
void FailCommit(bool fail);
// With false, a commit no longer flushes the file to disk before it replaces
// the target (for scratch files that are read back and removed at once).
void SetDurableCommit(bool durable);
// While a stream is set, a save (FileCreateReplacing .. FileCommit) writes
// straight into it instead of a file, whatever its path: how the command line
// writes to stdout.  A commit flushes the stream; nothing written can be taken
// back.  The failure switches still apply.  nullptr goes back to files.
void SaveToStream(std::FILE* stream);
int AllocationCount();
int WriteCount();
int ReadCount();
int LiveBlocks();
// Largest block MemAlloc hands out (default 1 GiB); bigger requests fail.
void SetMaxBlock(uint32_t bytes);

// Makes the clipboard refuse to open, as when another program holds it.
void SetClipboardLocked(bool locked);
// Places a raw block under a format, as another program might.
void ClipPut(uint32_t format, const void* data, uint32_t size);

// The field definition the portable Field Definition dialog "accepts"; with
// accept false it behaves like Cancel.  The preview it was given is recorded.
struct FieldDefChoice {
    bool accept = true;
    uint16_t nameColumn = 0, nameLength = 0;
    uint16_t phoneColumn = 0, phoneLength = 0;
    uint16_t baudColumn = 0, baudLength = 0;
};
void SetFieldDefinitionChoice(const FieldDefChoice& choice);
const std::string& LastPreview();
int FieldDefinitionRuns();

}  // namespace portable
