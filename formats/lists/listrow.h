// What the CSV and JSON units share: turning named values into a WideEntry
// with the defaults of absent keys, and the notes of what they cannot carry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/lists/lists.h"

namespace listrow {

// Builds one entry from named values.  `line` is used in notes.
class Builder {
public:
    explicit Builder(std::vector<ListNote>& notes) : notes_(notes) {}
    void Start(size_t entry, size_t line);
    // A value given as text (CSV cells, JSON strings).  False for an unknown
    // key (the caller notes unknown keys once per file).
    bool SetText(std::string_view key, std::string value);
    // A value given as a JSON number.
    bool SetNumber(std::string_view key, uint64_t value, bool negative);
    bool Known(std::string_view key) const;
    // One setting of another list format ("icyterm.is_favored"), kept as the
    // entry's extras.
    void SetExtra(std::string key, std::string value);
    WideEntry Finish();

private:
    bool SetCode(std::string_view key, uint64_t value, std::string_view shown);
    void Note(const std::string& text);

    std::vector<ListNote>& notes_;
    size_t entry_ = 0, line_ = 0;
    WideEntry w_;
    std::string phone_, host_;
    bool hasPort_ = false;
    bool hasHost_ = false;
};

// Notes for what a CSV or JSON file cannot carry of each entry (the settings
// only another list format has).
void NoteDropped(const std::vector<WideEntry>& entries, const char* format, std::vector<ListNote>& notes);

}  // namespace listrow
