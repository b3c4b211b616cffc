// What the portable platform's file units share: an open file as the file
// functions hand it out, and the switches of portable_control.h that a save obeys.
#pragma once

#include <cstdio>
#include <string>

#include "platform/platform.h"

struct PortableFile {
    std::FILE* fp;
    std::string path;       // the file written (the temporary one when replacing)
    std::string target;     // the file a commit replaces; empty for a plain file
    bool failed = false;    // a write fell short
    bool toStream = false;  // a save into the stream of SaveToStream; fp is that stream
};

inline PortableFile* AsFile(FileHandle f) { return reinterpret_cast<PortableFile*>(f); }

namespace portable_file {

// Wraps an open stream, with the large buffer directories are written through.
FileHandle Wrap(std::FILE* fp, const std::string& path, const std::string& target);
std::FILE* SaveStream();  // null unless a test or the command line saves into a stream
bool CommitFails();       // a test's switch: every commit fails
bool DurableCommit();     // flush to the disk before the rename

}  // namespace portable_file
