// Today's list formats: plain functions over WideEntry that return errors as
// values.  No globals, no message boxes, no table: the command line chooses a
// reader and a writer and reports what they noted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/wideentry.h"

struct ListReadResult {
    bool ok = false;
    std::string error;  // when !ok: one line, what is wrong and where (line number)
    std::vector<WideEntry> entries;
    std::vector<ListNote> notes;  // lines skipped, values that could not be used, ...
};

struct ListWriteResult {
    bool ok = false;
    std::string error;
    std::string bytes;
    std::vector<ListNote> notes;  // what each entry lost or what was changed
};

// SyncTERM's syncterm.lst (INI sections, one per entry).
ListReadResult ParseSyncTerm(std::string_view bytes);
ListWriteResult WriteSyncTerm(const std::vector<WideEntry>& entries);
// True when the bytes look like a SyncTERM list (for telling the type by contents).
bool LooksLikeSyncTerm(std::string_view bytes);

// Qodem's phone book (fonebook.txt).
ListReadResult ParseQodem(std::string_view bytes);
ListWriteResult WriteQodem(const std::vector<WideEntry>& entries);
bool LooksLikeQodem(std::string_view bytes);

// IcyTerm's phonebook.toml: every generation read, the 0.8 form written.
ListReadResult ParseIcyTerm(std::string_view bytes);
ListWriteResult WriteIcyTerm(const std::vector<WideEntry>& entries);
bool LooksLikeIcyTerm(std::string_view bytes);

// The Telnet BBS Guide's monthly bbslist.csv (read only).
ListReadResult ParseBbsGuide(std::string_view bytes);
bool LooksLikeBbsGuide(std::string_view bytes);
