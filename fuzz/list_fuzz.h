// What the fuzz targets of today's list formats share: the checks that hold for
// any bytes a reader is given, the write-and-read-back checks of the formats
// that are also written, and two lists compared entry by entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lists/lists.h"
#include "formats/lists/listutil.h"
#include "fuzz/fuzz_support.h"
#include "model/wideentry.h"

namespace listfuzz {

using lists::SameEntry;

inline bool SameEntries(const std::vector<WideEntry>& a, const std::vector<WideEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameEntry(a[i], b[i])) return false;
    return true;
}

// A failed read says why on one line that names the line; a read that worked
// has no error.
inline void CheckResult(const ListReadResult& r) {
    if (!r.ok) {
        FUZZ_CHECK(r.entries.empty());
        FUZZ_CHECK(r.error.rfind("line ", 0) == 0);
        FUZZ_CHECK(r.error.find('\n') == std::string::npos);
        return;
    }
    FUZZ_CHECK(r.error.empty());
    for (const ListNote& n : r.notes) FUZZ_CHECK(n.entry == ListNote::kFileNote || n.entry < r.entries.size());
}

// Write what was read and read it back:
//   - the writer succeeds and its output reads without error into as many
//     entries;
//   - every entry the writer made no note about reads back field for field
//     as it was read (after `normalize`, for what the format fills in itself);
//   - writing what was read back gives the same bytes again;
//   - the writer's notes name no password: the same entries with two
//     different passwords of one length give the same notes.  (Whether a reader's note
//     names a password cannot be told from random bytes, which may copy a
//     note's own words into a password; the unit tests check the readers.)
inline void CheckRoundTrip(const std::vector<WideEntry>& read, ListWriteResult (*write)(const std::vector<WideEntry>&),
                           ListReadResult (*parse)(std::string_view), WideEntry (*normalize)(const WideEntry&)) {
    const ListWriteResult w = write(read);
    FUZZ_CHECK(w.ok);
    std::vector<WideEntry> markedA = read, markedB = read;
    for (size_t i = 0; i < read.size(); ++i) {
        markedA[i].password = "password-A-" + std::to_string(i);
        markedB[i].password = "password-B-" + std::to_string(i);
    }
    const ListWriteResult a = write(markedA), b = write(markedB);
    FUZZ_CHECK(a.notes.size() == b.notes.size());
    for (size_t i = 0; i < a.notes.size(); ++i) FUZZ_CHECK(a.notes[i].text == b.notes[i].text);
    const ListReadResult back = parse(w.bytes);
    FUZZ_CHECK(back.ok);
    FUZZ_CHECK(back.entries.size() == read.size());
    std::vector<bool> noted(read.size(), false);
    for (const ListNote& n : w.notes)
        if (n.entry != ListNote::kFileNote) noted.at(n.entry) = true;
    for (size_t i = 0; i < read.size(); ++i)
        if (!noted[i]) FUZZ_CHECK(SameEntry(back.entries[i], normalize(read[i])));
    const ListWriteResult again = write(back.entries);
    FUZZ_CHECK(again.ok);
    FUZZ_CHECK(again.bytes == w.bytes);
}

// Our own CSV and JSON, which have a place for everything an entry holds:
// whatever the reader accepts, the writer writes, its contents tell its type,
// and it reads back as the same entries without a note.  A refused file says
// why and gives no entries.
inline void CheckExactRoundTrip(std::string_view bytes, ListReadResult (*parse)(std::string_view),
                                ListWriteResult (*write)(const std::vector<WideEntry>&),
                                bool (*looksLike)(std::string_view)) {
    const ListReadResult r = parse(bytes);
    if (!r.ok) {
        FUZZ_CHECK(!r.error.empty());
        FUZZ_CHECK(r.entries.empty());
        return;
    }
    for (const ListNote& n : r.notes) FUZZ_CHECK(n.entry == ListNote::kFileNote || n.entry < r.entries.size());
    const ListWriteResult w = write(r.entries);
    FUZZ_CHECK(w.ok);
    FUZZ_CHECK(looksLike(w.bytes));
    const ListReadResult back = parse(w.bytes);
    FUZZ_CHECK(back.ok);
    FUZZ_CHECK(back.notes.empty());
    FUZZ_CHECK(SameEntries(back.entries, r.entries));
}

}  // namespace listfuzz
