// The type of an opened file, told the way the command line tells an INPUT
// without --from: the Telix signature, then the contents of today's lists,
// then a ".txt" name (a text list) or a DOS directory's exact size, last a
// list's usual name.  The page shows it and offers to change it.  It is
// given the first 64 KiB of the file (as the command line looks at) and its size.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "cli/bridge.h"

namespace {

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        char c = s[s.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* dm_detect(const char* name, const char* head, size_t headSize, size_t size) {
    static std::string answer;
    std::string_view file(name), first(head, headSize);
    answer.clear();
    if (first.size() >= 4 && first.substr(0, 4) == std::string_view("\x1A\x29\x2B\x2E", 4))
        return answer.assign("telix").c_str();
    for (const cli::ListType& t : cli::ListTypes())
        if (t.looksLike(first)) return answer.assign(t.name).c_str();
    if (EndsWithNoCase(file, ".txt")) return answer.assign("text").c_str();
    if (size == 6150) return answer.assign("procomm").c_str();
    if (size == 15050) return answer.assign("procomm-plus").c_str();
    if (EndsWithNoCase(file, ".lst")) return answer.assign("syncterm").c_str();
    if (EndsWithNoCase(file, ".json")) return answer.assign("json").c_str();
    if (EndsWithNoCase(file, ".csv")) return answer.assign("csv").c_str();
    return answer.c_str();
}
