// The probes of the standard-library platform as the tests have them: every
// call counted, the one a switch names failed, and every call on a logged list
// written down.
#include "tests/support/fake_platform.h"

#include <cstring>
#include <set>

#include "platform/portable/probes.h"

namespace {

struct Switches {
    int allocations = 0, writes = 0, reads = 0;
    int failAllocAt = 0, failWriteAt = 0, failReadAt = 0;
    uint32_t maxBlock = 1u << 30;
    bool clipLocked = false;
};

Switches& W() {
    static Switches w;
    return w;
}

// Live blocks outlive Reset(): a test compares them before and after.
int live = 0;

// The lists CreateList made; the command line's own lists (its code runs in
// the loss report tests) are plain MemoryLists and keep no log.
std::set<const portable::MemoryList*>& LoggedLists() {
    static std::set<const portable::MemoryList*> lists;
    return lists;
}

}  // namespace

namespace portable::probe {

bool RefuseAllocation(uint32_t size) {
    Switches& w = W();
    ++w.allocations;
    return (w.failAllocAt && w.allocations == w.failAllocAt) || size > w.maxBlock;
}

void BlockMade() { ++live; }
void BlockFreed() { --live; }

bool FailRead() {
    Switches& w = W();
    ++w.reads;
    return w.failReadAt && w.reads == w.failReadAt;
}

bool FailWrite() {
    Switches& w = W();
    ++w.writes;
    return w.failWriteAt && w.writes == w.failWriteAt;
}

bool ClipboardHeld() { return W().clipLocked; }

void ListChanged(ListRef list, const char* call, int32_t a, int32_t b) {
    portable::MemoryList* l = &portable::List(list);
    if (!LoggedLists().count(l)) return;
    std::string text = call;
    if (a != kNone) text += " " + std::to_string(a);
    if (b != kNone) text += " " + std::to_string(b);
    static_cast<fake::FakeList*>(l)->calls.push_back(std::move(text));
}

}  // namespace portable::probe

namespace fake {

void ResetFrontEnd();  // tests/support/fake_frontend.cpp

void Reset() {
    portable::Reset();
    W() = Switches{};
    ResetFrontEnd();
}

ListRef CreateList(int32_t items) {
    auto* l = new FakeList;
    l->count = items;
    l->selected.assign(static_cast<size_t>(items), false);
    LoggedLists().insert(l);
    return portable::ListRefOf(l);
}

FakeList& List(ListRef list) { return static_cast<FakeList&>(portable::List(list)); }

void DestroyList(ListRef list) {
    if (!list) return;
    FakeList* l = &List(list);
    LoggedLists().erase(l);
    delete l;
}

void FailAllocation(int n) { W().failAllocAt = n ? W().allocations + n : 0; }
void FailWrite(int n) { W().failWriteAt = n ? W().writes + n : 0; }
void FailRead(int n) { W().failReadAt = n ? W().reads + n : 0; }
int AllocationCount() { return W().allocations; }
int WriteCount() { return W().writes; }
int ReadCount() { return W().reads; }
int LiveBlocks() { return live; }
void SetMaxBlock(uint32_t bytes) { W().maxBlock = bytes; }

void SetClipboardLocked(bool locked) { W().clipLocked = locked; }

void ClipPut(uint32_t format, const void* data, uint32_t size) {
    MemHandle h = MemAlloc(size, true);
    if (size) std::memcpy(MemLock(h), data, size);
    MemUnlock(h);
    ClipSetData(format, h);
}

}  // namespace fake
