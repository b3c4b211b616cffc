// Running the dialmorph program as a script would, for the command-line tests.
#pragma once

#include <sys/wait.h>

#include <cstdio>

#include "tests/native/format_support.h"

struct CliRun {
    int status;
    std::string out, err;
};

class CliTest : public FormatTest {
protected:
    // Runs dialmorph with `args` (shell syntax) and collects both streams.
    CliRun Dialmorph(const std::string& args, const std::string& stdinPath = "/dev/null") {
        std::string outPath = PathOf("stdout.txt"), errPath = PathOf("stderr.txt");
        std::string cmd = std::string("'") + DM_CLI_PATH + "' " + args + " <'" + stdinPath + "' >'" + outPath +
                          "' 2>'" + errPath + "'";
        int raw = std::system(cmd.c_str());
        CliRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", ""};
        Bytes out = ReadBytes(outPath), err = ReadBytes(errPath);
        r.out.assign(out.begin(), out.end());
        r.err.assign(err.begin(), err.end());
        std::remove(outPath.c_str());
        std::remove(errPath.c_str());
        return r;
    }

    // A file of these records, written by the library itself.
    std::string FileOf(void (*writer)(WindowRef), const std::vector<DirEntry>& records, const std::string& name) {
        SetTable(records);
        std::string path = PathOf(name);
        Use(path);
        writer(nullptr);
        return path;
    }
    std::string TelixOf(const std::vector<DirEntry>& records, const std::string& name = "in.fon") {
        return FileOf(WriteTelixFile, records, name);
    }

    // The records a file of this format holds, read by the library itself.
    std::vector<DirEntry> RecordsOf(void (*reader)(WindowRef), const std::string& path) {
        ListReset(entryTable.entryList);
        ReleaseTable();
        Use(path);
        reader(nullptr);
        return Table();
    }
};
