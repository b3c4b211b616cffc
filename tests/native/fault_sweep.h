// Fault sweeps: an operation is run once cleanly to count the allocations,
// writes and reads it makes, then once per such point with that one failing.
// Every run starts from a clean program built by the same set-up, and every
// run is checked for leaked blocks before the next one starts.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "formats/dos/formats.h"
#include "model/editcmds.h"
#include "model/messages.h"
#include "tests/native/test_support.h"

class FaultSweep : public CleanProgram {
protected:
    enum class Point { Allocation, Write, Read };

    struct Operation {
        std::function<void()> setUp;  // from a clean program
        std::function<void()> run;
        // Checks the state a run leaves when the given point failed.
        std::function<void(Point, int)> checkFailed;
    };

    struct Counts {
        int allocations = 0, writes = 0, reads = 0;
    };

    void SetUp() override {
        CleanProgram::SetUp();
        baseline_ = fake::LiveBlocks();
    }

    // Runs `op` once per point of each kind in `kinds`; returns the counts of
    // the clean run (the number of points swept per kind).
    Counts Sweep(const Operation& op, std::initializer_list<Point> kinds) {
        Restart();
        op.setUp();
        Counts counts;
        int a0 = fake::AllocationCount(), w0 = fake::WriteCount(), r0 = fake::ReadCount();
        op.run();
        counts.allocations = fake::AllocationCount() - a0;
        counts.writes = fake::WriteCount() - w0;
        counts.reads = fake::ReadCount() - r0;
        EXPECT_TRUE(fake::Messages().empty()) << "the clean run failed: " << FirstMessage();
        ExpectNoLeak("clean run");

        for (Point kind : kinds) {
            int points = kind == Point::Allocation ? counts.allocations
                         : kind == Point::Write    ? counts.writes
                                                   : counts.reads;
            for (int n = 1; n <= points; ++n) {
                SCOPED_TRACE(std::string(Name(kind)) + " " + std::to_string(n) + " of " + std::to_string(points));
                Restart();
                op.setUp();
                fake::ClearRecords();
                Arm(kind, n);
                op.run();
                Arm(kind, 0);
                op.checkFailed(kind, n);
                ExpectNoLeak("failed run");
                if (::testing::Test::HasFailure()) return counts;
            }
        }
        Restart();
        return counts;
    }

    // Exactly one message was shown: `text` under `caption`, with the warning icon.
    static void ExpectOnlyMessage(int captionId, int textId) {
        const auto& shown = fake::Messages();
        ASSERT_EQ(shown.size(), 1u) << FirstMessage();
        EXPECT_EQ(shown[0].caption, Text(captionId));
        EXPECT_EQ(shown[0].text, Text(textId));
        EXPECT_EQ(shown[0].flags, kMbIconExclamation);
    }

    void ExpectEmptyTable() {
        EXPECT_EQ(entryTable.entryBlock, 0u);
        EXPECT_EQ(entryTable.entryCount, 0);
        EXPECT_EQ(list().count, 0);
        EXPECT_EQ(entryTable.currentEntry, nullptr);
        EXPECT_TRUE(list().redraw);
        const auto& paints = fake::StatusPaints();
        if (!paints.empty()) {
            EXPECT_EQ(paints.back(), 0) << "the status bar must show the empty table";
        }
    }

    static std::string Text(int id) {
        char buf[300];
        LoadText(id, buf, sizeof buf);
        return buf;
    }

    static std::string FirstMessage() {
        const auto& shown = fake::Messages();
        return shown.empty() ? std::string() : shown[0].caption + ": " + shown[0].text;
    }

    // A file in the test's scratch folder, unique to this process.
    static std::string ScratchPath(const std::string& name) {
        return ::testing::TempDir() + "dm_sweep_" + std::to_string(getpid()) + "_" + name;
    }

    static void SetFileName(const std::string& path) {
        ASSERT_LT(path.size(), sizeof fileName);
        std::snprintf(fileName, sizeof fileName, "%s", path.c_str());
    }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Files in the folder of `path` whose names begin with its file name.
    static std::vector<std::string> FilesBeside(const std::string& path) {
        std::string folder = path.substr(0, path.rfind('/'));
        std::string base = path.substr(path.rfind('/') + 1);
        std::vector<std::string> names;
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* e = readdir(d))
                if (std::strncmp(e->d_name, base.c_str(), base.size()) == 0) names.emplace_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The records of the table, byte for byte.
    std::string TableBytes() {
        if (!entryTable.entryBlock) return {};
        TableLock lock;
        return std::string(reinterpret_cast<const char*>(EntryAt(0)),
                           static_cast<size_t>(entryTable.entryCount) * kEntrySize);
    }

    std::vector<bool> Selection() { return list().selected; }

    // The clipboard's block under `format`, byte for byte ("none" when empty).
    static std::string ClipBytes(uint32_t format) {
        MemHandle h = ClipGetData(format);
        if (!h) return "none";
        std::string bytes(static_cast<const char*>(MemLock(h)), MemSize(h));
        MemUnlock(h);
        return bytes;
    }

    // Blocks alive beyond the table's and the clipboard's are leaks.
    void ExpectNoLeak(const char* when) {
        int owned =
            (entryTable.entryBlock != 0) + (ClipGetData(recordClipFormat) != 0) + (ClipGetData(countClipFormat) != 0);
        EXPECT_EQ(fake::LiveBlocks(), baseline_ + owned) << "blocks leaked by the " << when;
    }

    static const char* Name(Point kind) {
        return kind == Point::Allocation ? "allocation" : kind == Point::Write ? "write" : "read";
    }

private:
    void Restart() {
        ReleaseTable();
        fake::DestroyList(entryTable.entryList);
        ResetEntryTable();
        fake::Reset();
        ASSERT_EQ(fake::LiveBlocks(), baseline_);
        entryTable.entryList = fake::CreateList();
        RegisterEntryClipFormats();
    }

    static void Arm(Point kind, int n) {
        switch (kind) {
        case Point::Allocation: fake::FailAllocation(n); break;
        case Point::Write: fake::FailWrite(n); break;
        case Point::Read: fake::FailRead(n); break;
        }
    }

    int baseline_ = 0;
};
