// The command-line front end: an option parser, one function per subcommand,
// and what they share (reading INPUT, saving OUTPUT, printing).  Every
// conversion itself is the pipeline's (pipeline/convert.h).  Each block is
// headed by the file that defines it.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "model/codepage.h"
#include "pipeline/convert.h"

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

// Every subcommand, in the order --help lists them.
const std::vector<Command>& Commands();

// ---- Messages (cli/io.cpp)

// Prints "dialmorph: TEXT" on stderr and returns kExitUsage (the caller adds
// the usage hint).
int UsageError(const std::string& text);
// Prints "dialmorph: TEXT" on stderr and returns kExitFailure.
int Failure(const std::string& text);
// The exit status for a pipeline step that did not end well, its message printed.
int Fail(const dialmorph::Status& status);

// ---- Text INPUT (cli/textfields.cpp)

// `options` and the options that mark the fields of a text INPUT.
std::vector<OptionDef> WithTextFieldOptions(std::vector<OptionDef> options);
// The --help section about them.
const char* TextFieldHelp();
bool HasTextFieldOptions(const Args& args);
// Turns --name, --phone, --baud (and --sample, which looks at the lines of
// `bytes`) into the field definition of the import; messages name the file
// `shownName`.  kExitOk, or the status to end with after a message.
int SetTextFields(const Args& args, std::string_view bytes, const std::string& shownName,
                  FieldDefinitionValues& fields);

// ---- Files and streams (cli/io.cpp)

// INPUT read whole ("-" is standard input), its type and its entries.
struct Input {
    std::string arg;    // as given
    std::string shown;  // for messages: the name, or "standard input"
    // The contents: a file mapped into memory where the system can, else read
    // into `owned`.
    std::string_view bytes;
    std::string owned;
    std::shared_ptr<const void> mapping;
    const dialmorph::TypeInfo* type = nullptr;
    // When it gave no entries: why, in words that name INPUT and the type it
    // was read as (and the type its contents look like, where that differs).
    std::string empty;
};

// Reads INPUT's bytes; kExitOk, or the status after a message naming INPUT
// with the system's reason.
int ReadInput(const std::string& arg, Input& in);
// The type INPUT is read as: `from`, or what its contents and name tell.
// kExitOk or the usage status after a message.
int ResolveType(const std::string& from, Input& in);
// Reads INPUT with the type it resolves to (a text INPUT takes its fields from
// `args`) into `out`, printing what the reader noted.  With `wasText` given,
// text field options are no error for another type, and it tells whether
// INPUT was a text list.
int LoadInput(const Args& args, Input& in, dialmorph::Entries& out, bool* wasText = nullptr);
// Prints a reader's notes: ten, and how to see the rest (every one with --notes).
void PrintNotes(const Args& args, const std::string& where, const std::vector<ListNote>& notes,
                const std::vector<WideEntry>* entries);

// The phone book of --phonebook: its bytes, and whether it exists.
struct PhoneBookFile {
    bool given = false;
    std::string path;
    bool exists = false;
    std::string bytes;
};
// Reads it when given (printing the lines DOSBox would skip); a book that
// must exist and does not is a failure.  kExitOk or the status.
int LoadPhoneBook(const Args& args, bool mustExist, PhoneBookFile& pb);

// Saves `bytes` as OUTPUT: standard output for "-", else a complete new file
// put in place of the old one.  kExitOk, or kExitFailure with the system's
// reason (for standard output, `stdoutFailure` when it is not "").
int SaveBytes(const std::string& output, const std::string& bytes, const std::string& stdoutFailure = "");
// Saves OUTPUT and the phone book together: both complete and new, or
// neither changed (the old book is put back when OUTPUT fails last).
int SaveBoth(const std::string& output, const std::string& bytes, const std::string& stdoutFailure,
             const PhoneBookFile& book, const std::string& bookBytes);
// True when the two paths name the same file (same device and inode, or the
// same path once resolved); "-" is standard input or output.
bool SameFile(const std::string& a, const std::string& b);
// How many notes of a reader are printed without --notes.
constexpr size_t kNotesShown = 10;

// Why `path` cannot be read as an INPUT (the system's words: missing, not
// permitted, a folder), or "" when it can.
std::string UnreadableReason(const std::string& path);

// Prints `rows` on standard output as columns two blanks apart, each as wide
// as its widest text in characters, with no blanks at the end of a line.
// False when standard output refuses a line.
bool PrintColumns(const std::vector<std::vector<std::string>>& rows);

// ---- Code pages (cli/io.cpp)

// Text of a directory field in UTF-8, from code page 437 or 1252.
std::string Decode(const char* text, size_t length, CodePage cp);
// --codepage: "437" or "1252"; false for anything else.
bool ParseCodePage(const std::string& value, CodePage& cp);

}  // namespace cli
