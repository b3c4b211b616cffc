// What the pipeline's own units share; front ends use pipeline/convert.h.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "pipeline/convert.h"

namespace dialmorph {

// Appends the entries as wide entries; a modem entry whose number the book
// (number -> address) knows becomes that address.
void AppendWide(const Entries& in, CodePage codePage, const std::unordered_map<std::string, std::string>& byNumber,
                std::vector<WideEntry>& out);

// What writing `records` as the directory type `to` and reading them back
// does not give back: for each record the words ("" when it comes back as it
// was), and how many records the file holds.  Every answer comes from the
// format's own value functions.  Without `exactWords` the words may say
// "becomes" where the format drops a field: enough to count, quicker to make.
Status DirectoryLosses(const std::vector<DirEntry>& records, const TypeInfo& to, CodePage codePage,
                       std::vector<std::string>& words, size_t& written, bool exactWords);
// The same as the report's lines: one per entry that does not come back as it
// was, then a summary.
Status DirectoryLossReport(const std::vector<DirEntry>& records, const TypeInfo& to, CodePage codePage,
                           std::string& text);

// A list's bytes as UTF-8 text (pipeline/text.cpp): UTF-16 (with a byte-order
// mark, or plainly so) decoded, and bytes that are no UTF-8 read as
// `legacy`; a note says which lines.  False (and `text` untouched) when the
// bytes are valid UTF-8 already, so that a big list is not copied for nothing.
bool LooksLikeUtf16(std::string_view bytes);
bool ListText(std::string_view bytes, CodePage legacy, std::vector<ListNote>& notes, std::string& text);

// What DOSBox's modem dials for an entry (pipeline/dial.cpp).
struct DosDial {
    bool dialable = false;
    std::string connection;          // the entry's, or the scheme of a URL address
    std::string host;                // network entries: the host alone
    uint32_t port = 0;               // 0: the usual port
    std::string text;                // what goes in the phone field: a number, "host" or "host:port"
    std::string why;                 // when not dialable
    std::vector<std::string> notes;  // what was read in the one way it can mean
};
DosDial DialForDos(const WideEntry& w);

}  // namespace dialmorph
