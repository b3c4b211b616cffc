// What the fuzz targets of today's list formats share: the checks that hold for
// any bytes a reader is given, and the write-and-read-back check of the formats
// that are also written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lists.h"
#include "formats/listutil.h"
#include "model/wideentry.h"

namespace listfuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "\n*** invariant broken at %s:%d: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}
#define LIST_CHECK(cond) ((cond) ? (void)0 : ::listfuzz::Fail(#cond, __FILE__, __LINE__))

using lists::SameEntry;

// A failed read says why on one line that names the line; a read that worked
// has no error.
inline void CheckResult(const ListReadResult& r) {
    if (!r.ok) {
        LIST_CHECK(r.entries.empty());
        LIST_CHECK(r.error.rfind("line ", 0) == 0);
        LIST_CHECK(r.error.find('\n') == std::string::npos);
        return;
    }
    LIST_CHECK(r.error.empty());
    for (const ListNote& n : r.notes) LIST_CHECK(n.entry == ListNote::kFileNote || n.entry < r.entries.size());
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
    LIST_CHECK(w.ok);
    std::vector<WideEntry> markedA = read, markedB = read;
    for (size_t i = 0; i < read.size(); ++i) {
        markedA[i].password = "password-A-" + std::to_string(i);
        markedB[i].password = "password-B-" + std::to_string(i);
    }
    const ListWriteResult a = write(markedA), b = write(markedB);
    LIST_CHECK(a.notes.size() == b.notes.size());
    for (size_t i = 0; i < a.notes.size(); ++i) LIST_CHECK(a.notes[i].text == b.notes[i].text);
    const ListReadResult back = parse(w.bytes);
    LIST_CHECK(back.ok);
    LIST_CHECK(back.entries.size() == read.size());
    std::vector<bool> noted(read.size(), false);
    for (const ListNote& n : w.notes)
        if (n.entry != ListNote::kFileNote) noted.at(n.entry) = true;
    for (size_t i = 0; i < read.size(); ++i)
        if (!noted[i]) LIST_CHECK(SameEntry(back.entries[i], normalize(read[i])));
    const ListWriteResult again = write(back.entries);
    LIST_CHECK(again.ok);
    LIST_CHECK(again.bytes == w.bytes);
}

}  // namespace listfuzz
