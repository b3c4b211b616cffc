// The native tests' hold on the standard-library platform: an entry list that
// logs every call made on it, a record of what the logic showed, and switches
// that make the n-th allocation, read or write fail so that every failure path
// can be reached.  tests/support/fake_platform.cpp defines the probes of
// platform/portable/probes.h with them, tests/support/fake_frontend.cpp the
// front-end services (status bar, Field Definition dialog).  Linked into the
// native tests, the fuzz targets and the benchmarks, never into the command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/portable/portable_control.h"

namespace fake {

// What the platform itself keeps, under the same names.
using portable::FailCommit;
using portable::Messages;
using portable::SaveToStream;
using portable::SetDurableCommit;
using portable::ShownMessage;

// The in-memory list with the log of the calls the logic made on it, in order
// ("add", "insert 3", "delete 2", "reset", "redraw 0", "redraw 1",
// "setsel 0 -1", "invalidate").
struct FakeList : portable::MemoryList {
    std::vector<std::string> calls;
};

// Back to a clean state: empty clipboard, no records, no failures.  Blocks
// still allocated are not freed (LiveBlocks() keeps counting them).
void Reset();

// A new logged list with `items` items; the caller stores it in entryTable.
ListRef CreateList(int32_t items = 0);
FakeList& List(ListRef list);
void DestroyList(ListRef list);

// The counts the status bar was painted with, in order; ClearRecords forgets
// them and the messages shown.
const std::vector<int32_t>& StatusPaints();
void ClearRecords();

// Failure switches: the n-th (1-based) allocation, write or read from now on
// fails (a read reports kIoError, as a bad disk would); 0 turns the switch off.
// The counters say how many calls were made since Reset() and let a sweep find
// every failure point.
void FailAllocation(int n);
void FailWrite(int n);
void FailRead(int n);
int AllocationCount();
int WriteCount();
int ReadCount();
int LiveBlocks();
// Largest block MemAlloc hands out (at most the platform's own 1 GiB); bigger
// requests fail.
void SetMaxBlock(uint32_t bytes);

// Makes the clipboard refuse to open, as when another program holds it.
void SetClipboardLocked(bool locked);
// Places a raw block under a format, as another program might.
void ClipPut(uint32_t format, const void* data, uint32_t size);

// The field definition the tests' Field Definition dialog "accepts"; with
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

}  // namespace fake
