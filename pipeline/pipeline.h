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

// The loss report of writing `records` as the directory type `to` and reading
// them back: one line per entry that does not come back as it was, then a
// summary.  Every answer comes from the format's own value functions.
Status DirectoryLossReport(const std::vector<DirEntry>& records, const TypeInfo& to, CodePage codePage,
                           std::string& text);

}  // namespace dialmorph
