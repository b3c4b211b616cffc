// The command line's bridge between the DOS directories and today's lists
// (cli/lists.cpp).  A conversion goes through WideEntry only when it crosses
// from one family to the other; DOS-to-DOS stays on the exact record path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "formats/lists.h"

namespace cli {

struct ListType {
    std::string name;
    ListReadResult (*parse)(std::string_view bytes);
    ListWriteResult (*write)(const std::vector<WideEntry>& entries);  // nullptr: read only
    bool (*looksLike)(std::string_view bytes);
};
// The list types, in the order their contents are tried.
const std::vector<ListType>& ListTypes();
const ListType* FindListType(const std::string& name);
// " | syncterm | ..." (with the leading separator) for messages.
std::string ListTypeNames(bool writable);

// Writes the session's table as a DOS type (sort, report, write): the
// convert/merge tail of the record path.
using WriteDosFn = int (*)(const Args& args, const DirectoryType& to, const std::string& outputArg);

// Each returns -1 when the command has no list type on either side (the
// record path then runs as it always did), else the exit status.
int BridgeConvert(const Args& args, WriteDosFn writeDos);
int BridgeMerge(const Args& args, WriteDosFn writeDos);
int BridgeList(const Args& args);

// list --json / --csv of the session's table, one entry at a time.
bool PrintRecordRows(CodePage cp, bool json);

// merge --dedupe on the record path: drops every record with the same
// connection, number or host, and port as an earlier one; says how many.
void DedupeRecords(std::vector<DirEntry>& records);

}  // namespace cli
