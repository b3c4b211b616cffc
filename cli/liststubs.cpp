// Stand-ins for the Qodem and BBS Guide units until they land.
#include "formats/lists.h"

namespace {
ListReadResult NotYet() {
    ListReadResult r;
    r.error = "this list type is not built in yet";
    return r;
}
}  // namespace

ListReadResult ParseQodem(std::string_view) { return NotYet(); }
ListWriteResult WriteQodem(const std::vector<WideEntry>&) { return {false, "qodem is not built in yet", "", {}}; }
bool LooksLikeQodem(std::string_view) { return false; }
ListReadResult ParseBbsGuide(std::string_view) { return NotYet(); }
bool LooksLikeBbsGuide(std::string_view) { return false; }
