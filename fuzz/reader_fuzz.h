// One run of a directory reader on arbitrary bytes, and of the matching writer
// on whatever the reader accepted:
//   - a failed read shows exactly one of the reader's messages under its caption
//     and leaves the table empty;
//   - after any read the list mirrors the table and every record's reserved bytes
//     are zero;
//   - writing what was read gives a file of the format's size, leaves the table
//     and its folder as they were (no temporary file), and reading that file back
//     gives the same records, up to what the format cannot hold.
#pragma once

#include <dirent.h>

#include <algorithm>

#include "fuzz/fuzz_support.h"

namespace fuzz {

struct ReaderCase {
    void (*read)(WindowRef);
    void (*write)(WindowRef);
    int readCaption;
    int writeCaption;
    std::vector<int> readFailures;                // the messages a failed read may show
    uint64_t (*fileSize)(int32_t records);        // length of what the writer makes
    DirEntry (*afterRoundTrip)(const DirEntry&);  // a record once written and read back
};

// Files in the scratch folder whose names start with `prefix`.
inline std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) names.emplace_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline void FuzzReader(const ReaderCase& c, const uint8_t* data, size_t size) {
    Program program;
    const std::string input = ScratchPath("in");
    const std::string output = ScratchPath("out");
    WriteWholeFile(input, data, size);
    SetFileName(input);

    c.read(nullptr);
    CheckTableShape();
    CheckCaptions(c.readCaption);
    const auto& shown = fake::Messages();
    if (!shown.empty()) {
        FUZZ_CHECK(shown.size() == 1);
        bool known = false;
        for (int id : c.readFailures) known |= shown[0].text == Text(id);
        FUZZ_CHECK(known);
        FUZZ_CHECK(TableIsEmpty());
        return;
    }
    FUZZ_CHECK(entryTable.entryBlock != 0);
    const std::vector<DirEntry> read = Records();
    for (const DirEntry& e : read) FUZZ_CHECK(ReservedBytesZero(e));

    // Write what was read.  The folder must end up holding exactly the files it
    // held before plus the output.
    const std::string folder = input.substr(0, input.rfind('/'));
    const std::string ours = input.substr(folder.size() + 1, input.rfind('-') - folder.size());
    std::remove(output.c_str());
    std::vector<std::string> before = FilesStartingWith(folder, ours);
    before.push_back(output.substr(folder.size() + 1));
    std::sort(before.begin(), before.end());

    fake::ClearRecords();
    SetFileName(output);
    c.write(nullptr);
    FUZZ_CHECK(fake::Messages().empty());
    FUZZ_CHECK(entryTable.currentEntry == nullptr);
    const std::vector<DirEntry> after = Records();
    FUZZ_CHECK(after.size() == read.size());
    for (size_t i = 0; i < read.size(); ++i) FUZZ_CHECK(SameRecord(after[i], read[i]));
    FUZZ_CHECK(FilesStartingWith(folder, ours) == before);
    FUZZ_CHECK(ReadWholeFile(output).size() == c.fileSize(entryTable.entryCount));

    // Read it back.
    Program::EmptyTable();
    c.read(nullptr);
    FUZZ_CHECK(fake::Messages().empty());
    CheckTableShape();
    const std::vector<DirEntry> again = Records();
    FUZZ_CHECK(again.size() == read.size());
    for (size_t i = 0; i < read.size(); ++i) FUZZ_CHECK(SameRecord(again[i], c.afterRoundTrip(read[i])));
}

}  // namespace fuzz
