// Shared set-up of the native tests: every test starts from a clean program.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/direntry.h"
#include "model/entrytable.h"
#include "tests/support/fake_platform.h"

// Starts from an empty table, a fresh in-memory list, no records and no failure
// switches; checks on the way out that the test leaked no block beyond the table.
class CleanProgram : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        ResetEntryTable();
        liveAtStart_ = fake::LiveBlocks();
        entryTable.entryList = fake::CreateList();
    }
    void TearDown() override {
        ReleaseTable();
        fake::DestroyList(entryTable.entryList);
        ResetEntryTable();
        fake::Reset();
        EXPECT_EQ(fake::LiveBlocks(), liveAtStart_) << "memory blocks leaked";
    }

    fake::FakeList& list() { return fake::List(entryTable.entryList); }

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
