// Helpers of the tests of today's list formats: fixtures from the fixture
// folder, the extras of an entry, and a readable view of entries for failures.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "formats/lists/lists.h"
#include "formats/lists/listutil.h"
#include "model/wideentry.h"

// Reads the whole fixture as raw bytes from the lists folder under DM_FIXTURES. A missing file
// records a nonfatal failure and yields an empty string, so the test goes on and fails on content
// rather than stopping.
inline std::string ListFixture(const std::string& name) {
    std::ifstream in(std::string(DM_FIXTURES) + "/lists/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Scans the extras in stored order, so a duplicated key gives its first value. The "<absent>" text
// lets an expectation tell a missing key apart from one stored with an empty value.
inline std::string Extra(const WideEntry& e, const std::string& key) {
    for (const auto& kv : e.extras)
        if (kv.first == key) return kv.second;
    return "<absent>";
}

// Matches only notes attached to that entry index whose text contains the substring. File-level
// notes match only when entry is ListNote::kFileNote.
inline bool HasNoteContaining(const std::vector<ListNote>& notes, const std::string& text, size_t entry) {
    for (const ListNote& n : notes)
        if (n.entry == entry && n.text.find(text) != std::string::npos) return true;
    return false;
}

inline bool HasNoteContaining(const std::vector<ListNote>& notes, const std::string& text) {
    for (const ListNote& n : notes)
        if (n.text.find(text) != std::string::npos) return true;
    return false;
}

// Prints one line per note, prefixed by "file" for the kFileNote marker or by the entry index
// otherwise. No notes give an empty string.
inline std::string AllNotes(const std::vector<ListNote>& notes) {
    std::string all;
    for (const ListNote& n : notes)
        all += (n.entry == ListNote::kFileNote ? std::string("file") : std::to_string(n.entry)) + ": " + n.text + "\n";
    return all;
}

using lists::SameEntry;

// The one-byte codes go through int so they print as numbers rather than as characters. Extras
// follow in their stored order.
inline std::ostream& operator<<(std::ostream& os, const WideEntry& e) {
    os << "{name=\"" << e.name << "\" address=\"" << e.address << "\" port=" << e.port << " connection=" << e.connection
       << " user=\"" << e.user << "\" script=\"" << e.script << "\" comment=\"" << e.comment
       << "\" lastCall=" << e.lastCall << " calls=" << e.totalCalls << " codes=" << int(e.baudCode) << "/"
       << int(e.dataBitsCode) << "/" << int(e.stopBitsCode) << "/" << int(e.parityCode);
    for (const auto& kv : e.extras) os << " " << kv.first << "=\"" << kv.second << "\"";
    return os << "}";
}
