// The command-line front end: an option parser, one function per subcommand,
// and the services they share (directory types, spooling stdin and stdout,
// running a reader or writer and reporting what it showed).  Each block is
// headed by the file that defines it; the front-end services the model and the
// formats call (platform/platform.h) are in cli/frontend.cpp.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "formats/textimport.h"
#include "model/codepage.h"
#include "model/direntry.h"

namespace cli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// ---- Options (cli/args.cpp)

struct OptionDef {
    std::string name;         // without the leading "--"
    bool takesValue;          // "--name VALUE" or "--name=VALUE"
    std::string help;         // one line for --help ("" hides it)
    bool repeatable = false;  // may be given more than once (Args::All)
};

struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;              // every option given, flags with ""
    std::map<std::string, std::vector<std::string>> lists;  // every value of a repeatable option, in order
    bool Has(const std::string& name) const { return values.count(name) != 0; }
    std::string Value(const std::string& name, const std::string& fallback = "") const {
        auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
    std::vector<std::string> All(const std::string& name) const {
        auto it = lists.find(name);
        return it == lists.end() ? std::vector<std::string>{} : it->second;
    }
};

// Parses argv[first..]: options of `defs` anywhere, "--" ends the options, "-"
// alone is a positional argument (stdin or stdout).  false and a message on an
// unknown option, a missing value or an option given twice.
bool ParseArgs(int argc, char** argv, int first, const std::vector<OptionDef>& defs, Args& out, std::string& error);

// ---- Subcommands (cli/commands.cpp)

struct Command {
    std::string name;
    std::string synopsis;  // "convert [--from TYPE] --to TYPE INPUT OUTPUT"
    std::string summary;   // one line
    std::vector<OptionDef> options;
    int (*run)(const Args& args);
};

// --sort KEY of convert and merge: 0 when it is not given, -1 when its key is
// unknown, else the key of the Sort menu (cli/commands.cpp).
int SortKeyOf(const Args& args);

// Every subcommand, in the order --help lists them.
const std::vector<Command>& Commands();

// ---- Messages (cli/support.cpp)

// Prints "dialmorph: TEXT" on stderr and returns kExitUsage (the caller adds
// the usage hint).
int UsageError(const std::string& text);
// Prints "dialmorph: TEXT" on stderr and returns kExitFailure.
int Failure(const std::string& text);

// ---- Directory types (cli/support.cpp)

struct DirectoryType {
    std::string name;                // as given to --from / --to
    void (*read)(WindowRef owner);   // nullptr when the type cannot be read
    void (*write)(WindowRef owner);  // nullptr when the type cannot be written
};
const std::vector<DirectoryType>& DirectoryTypes();
const DirectoryType* FindType(const std::string& name);
// "procomm | procomm-plus | telix" for messages.
std::string TypeNames(bool writable);

// The type of INPUT from its contents: Telix by its signature, else Procomm or
// Procomm Plus by the exact size.  nullptr with a message when it cannot tell
// (usage) or the file cannot be read (failure, `unreadable` set).
const DirectoryType* DetectType(const std::string& path, std::string& error, bool& unreadable);

// ---- Text INPUT (cli/textfields.cpp)

// `options` and the options that mark the fields of a text INPUT.
std::vector<OptionDef> WithTextFieldOptions(std::vector<OptionDef> options);
// The --help section about them.
const char* TextFieldHelp();
bool HasTextFieldOptions(const Args& args);
// True when the file's name ends in ".txt" in any case.
bool HasTextExtension(const std::string& path);
// Turns --name, --phone, --baud (and --sample, which reads the file at `path`)
// into the field definition the import will be given; messages name the file
// `shownName`.  kExitOk, or the status to end with after a message.
int SetTextFields(const Args& args, const std::string& path, const std::string& shownName);
// The fields SetTextFields found, which the command line's Field Definition
// dialog (cli/frontend.cpp) accepts.
extern FieldDefinitionValues textFields;

// ---- Files (cli/support.cpp)

// A temporary file that is removed when this goes out of scope.
class TempFile {
public:
    TempFile();
    ~TempFile();
    bool Ok() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

private:
    std::string path_;
};

// Copies a whole stream into a file (binary).
bool CopyStreamToFile(std::FILE* in, const std::string& path);

// ---- Running the readers and writers on the portable platform (cli/support.cpp)

// A clean table with an in-memory list; released again by the destructor.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// The session's table as plain records: a copy of every record (none when
// there is no block), and a table built from records, one list item each
// (false when the block cannot be allocated).  ClearTable empties table and list.
std::vector<DirEntry> CopyRecords();
bool StoreRecords(const std::vector<DirEntry>& records);
void ClearTable();

// Prints `rows` on standard output as columns two blanks apart, each as wide
// as its widest text in characters, with no blanks at the end of a line.
// False when standard output refuses a line.
bool PrintColumns(const std::vector<std::vector<std::string>>& rows);

// Points fileName at `path`; false when it does not fit.
bool SetFileName(const std::string& path);

// Prints every message the logic showed since the last call as
// "dialmorph: CAPTION: MESSAGE" (line breaks become spaces) and forgets them.
// Returns true when one of them was a failure rather than a warning.
// With `file` and a system error number `reason`, a failure to open or write
// that file is told as "dialmorph: FILE: REASON" instead.
bool ReportMessages(const std::string& file = "", int reason = 0);
// Why `path` cannot be read as an INPUT (the system's words: missing, not
// permitted, a folder), or "" when it can.
std::string UnreadableReason(const std::string& path);
// True when the message of string `messageId` is a warning (the logic went on)
// rather than a failure.
bool IsWarning(int messageId);

// ---- Code pages (cli/support.cpp)

// Text of a directory field in UTF-8, from code page 437 or 1252.
using CodePage = ::CodePage;  // model/codepage.h
std::string Decode(const char* text, CodePage cp);
std::string Decode(const char* text, size_t length, CodePage cp);
// --codepage: "437" or "1252"; false for anything else.
bool ParseCodePage(const std::string& value, CodePage& cp);

// ---- Reading an INPUT (cli/commands.cpp)

// Reads INPUT ("-" is standard input) into the session's empty table, with the
// reader of `fromType` or, when it is "", the one its name or contents show (a
// text INPUT takes its fields from `args`).  Returns kExitOk or the exit status
// to end with (the messages already printed).  With `wasText` given, text
// field options are no error for another type, and it tells whether INPUT was
// a text list.
int LoadInput(const Args& args, const std::string& fromType, const std::string& inputArg, bool* wasText = nullptr);

// ---- Loss report (cli/report.cpp)

// Tells, entry by entry, what writing the session's table as `to` and reading
// it back would not give back as it was, then one summary line, on `out`.
// Every answer comes from running the real writer and reader on a scratch
// file.  The table is left as it was.  Returns kExitOk or kExitFailure.
int ReportLosses(const DirectoryType& to, CodePage cp, std::FILE* out);

}  // namespace cli
