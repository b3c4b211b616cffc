// Shared set-up of the native tests: every test starts from a clean program.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/direntry.h"
#include "model/entrytable.h"
#include "platform/portable/portable_control.h"

// Starts from an empty table, a fresh in-memory list, no records and no failure
// switches; checks on the way out that the test leaked no block beyond the table.
class CleanProgram : public ::testing::Test {
protected:
    void SetUp() override {
        portable::Reset();
        ResetEntryTable();
        liveAtStart_ = portable::LiveBlocks();
        entryTable.entryList = portable::CreateList();
    }
    void TearDown() override {
        ReleaseTable();
        portable::DestroyList(entryTable.entryList);
        ResetEntryTable();
        portable::Reset();
        EXPECT_EQ(portable::LiveBlocks(), liveAtStart_) << "memory blocks leaked";
    }

    portable::FakeList& list() { return portable::List(entryTable.entryList); }

    // A loaded table of n records, record i named "E<i>", one list item each.
    void LoadNumbered(int32_t n) {
        entryTable.entryBlock = MemAlloc(static_cast<uint32_t>(n) * kEntrySize, true);
        LockTable();
        for (int32_t i = 0; i < n; ++i) {
            std::snprintf(EntryAt(i)->name, sizeof EntryAt(i)->name, "E%d", i);
            ListAddItem(entryTable.entryList);
        }
        UnlockTable();
        entryTable.entryCount = n;
        list().calls.clear();
    }

    std::vector<std::string> Names() {
        std::vector<std::string> names;
        if (!entryTable.entryBlock) return names;
        TableLock lock;
        for (int32_t i = 0; i < entryTable.entryCount; ++i) names.emplace_back(EntryAt(i)->name);
        return names;
    }

private:
    int liveAtStart_ = 0;
};
