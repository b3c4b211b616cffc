// The subcommands.  Each one is a function over parsed arguments; to add one,
// write the function and add a row to Commands().
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/bridge.h"
#include "cli/cli.h"
#include "formats/formats.h"
#include "model/entrytable.h"
#include "model/sorting.h"
#include "platform/portable/portable_control.h"

namespace cli {

namespace {

// An INPUT argument made readable by path: stdin ("-") is spooled into a
// temporary file first, because the readers work on a named file.
class InputFile {
public:
    bool Open(const std::string& arg, std::string& error) {
        if (arg != "-") {
            path_ = arg;
            return true;
        }
        if (!spool_.Ok() || !CopyStreamToFile(stdin, spool_.Path())) {
            error = "cannot read standard input into a temporary file";
            return false;
        }
        path_ = spool_.Path();
        return true;
    }
    const std::string& Path() const { return path_; }

private:
    TempFile spool_;
    std::string path_;
};

}  // namespace

int LoadInput(const Args& args, const std::string& fromType, const std::string& inputArg, bool* wasText) {
    InputFile input;
    std::string error;
    if (!input.Open(inputArg, error)) return Failure(error);
    // Messages name what the user gave: never the file stdin was spooled to.
    const std::string shownName = inputArg == "-" ? "standard input" : inputArg;
    // A file that cannot be read, or a folder, fails here with the system's
    // own reason, before any reader or type guess looks at it.
    if (std::string reason = UnreadableReason(input.Path()); !reason.empty()) return Failure(shownName + ": " + reason);

    const DirectoryType* type = nullptr;
    if (!fromType.empty()) {
        type = FindType(fromType);
        if (!type || !type->read)
            return UsageError("unknown --from type '" + fromType + "' (use " + TypeNames(false) + ")");
    } else if (HasTextExtension(inputArg)) {
        type = FindType("text");
    } else {
        bool unreadable = false;
        type = DetectType(input.Path(), error, unreadable);
        if (!type) {
            if (inputArg == "-")
                for (size_t at; (at = error.find(input.Path())) != std::string::npos;)
                    error.replace(at, input.Path().size(), shownName);
            return unreadable ? Failure(error) : UsageError(error);
        }
    }
    if (type == FindType("text")) {
        if (int status = SetTextFields(args, input.Path(), shownName); status != kExitOk) return status;
    } else if (HasTextFieldOptions(args) && !wasText) {
        return UsageError("--name, --phone, --baud and --sample are for a text INPUT only");
    }
    if (wasText) *wasText = type == FindType("text");
    if (!SetFileName(input.Path())) return Failure(input.Path() + ": the path is longer than 255 bytes");
    type->read(nullptr);
    if (ReportMessages()) return kExitFailure;
    // An empty result is no failure, but rarely what was meant: most often a
    // field column beyond the lines of a text list.
    if (entryTable.entryBlock && entryTable.entryCount == 0) {
        std::string warning = "dialmorph: warning: " + shownName + ": no entries found";
        if (type == FindType("text"))
            warning += " (no line reaches the column of every given field: check --name, --phone and --baud)";
        std::fprintf(stderr, "%s\n", warning.c_str());
    }
    return kExitOk;
}

namespace {

// --sort KEY: the six keys of the Sort menu.
struct SortKeyName {
    const char* name;
    int key;
};
constexpr SortKeyName kSortKeys[] = {
    {"name", kSortByName},        {"phone", kSortByPhone},   {"lastcall", kSortByLastCall},
    {"calls", kSortByTotalCalls}, {"baud", kSortByBaudRate}, {"protocol", kSortByProtocol},
};

std::string SortKeyNames() {
    std::string names;
    for (const SortKeyName& k : kSortKeys) names += std::string(names.empty() ? "" : " | ") + k.name;
    return names;
}

}  // namespace

int SortKeyOf(const Args& args) {
    if (!args.Has("sort")) return 0;
    for (const SortKeyName& k : kSortKeys)
        if (args.Value("sort") == k.name) return k.key;
    return -1;
}

namespace {

// Writes the session's table as `to` into OUTPUT ("-" is standard output; with
// dryRun a scratch stream that is thrown away, so the writer's warnings still
// show).  Returns the exit status.
int WriteOutput(const DirectoryType& to, const std::string& outputArg, bool dryRun) {
    // Standard output and the scratch stream take the writer's bytes straight
    // away: only a failing stream can stop a save part way, and then nothing
    // could have been delivered whole anyway.
    std::FILE* sink = nullptr;
    if (dryRun) {
        sink = std::tmpfile();
        if (!sink) return Failure("cannot create a temporary file for the output");
    } else if (outputArg == "-") {
        sink = stdout;
    }
    const std::string outputPath = sink ? "-" : outputArg;
    if (!SetFileName(outputPath)) return Failure(outputPath + ": the path is longer than 255 bytes");
    portable::SaveToStream(sink);
    errno = 0;
    to.write(nullptr);
    const int reason = errno;
    portable::SaveToStream(nullptr);
    if (dryRun) std::fclose(sink);
    // A file that cannot be created or written is told with the system's reason.
    if (ReportMessages(sink ? "" : outputPath, reason)) return kExitFailure;
    return kExitOk;
}

// What convert and merge share once the table is loaded: --sort, --report,
// then the writer.
int SortReportWrite(const Args& args, const DirectoryType& to, const std::string& outputArg) {
    if (int key = SortKeyOf(args)) SortEntries(key);
    bool dryRun = args.Has("dry-run");
    if (args.Has("report")) {
        CodePage cp = CodePage::Cp437;
        ParseCodePage(args.Value("codepage", "437"), cp);
        // The directory itself may be going to stdout; the report then goes
        // beside it on stderr.
        std::FILE* out = !dryRun && outputArg == "-" ? stderr : stdout;
        if (int status = ReportLosses(to, cp, out); status != kExitOk) return status;
        if (std::fflush(out) != 0) return Failure("writing the report failed");
    }
    return WriteOutput(to, outputArg, dryRun);
}

// Checks the options convert and merge share; "" when they are sound.
std::string CheckWriteOptions(const Args& args, const DirectoryType*& to) {
    if (!args.Has("to")) return "needs --to TYPE (" + TypeNames(true) + ")";
    to = FindType(args.Value("to"));
    if (!to || !to->write) return "unknown --to type '" + args.Value("to") + "' (use " + TypeNames(true) + ")";
    if (SortKeyOf(args) < 0) return "unknown --sort key '" + args.Value("sort") + "' (use " + SortKeyNames() + ")";
    CodePage cp;
    if (!ParseCodePage(args.Value("codepage", "437"), cp)) return "--codepage must be 437 or 1252";
    return "";
}

// ---- convert

int RunConvert(const Args& args) {
    if (args.positional.size() > 2) return UsageError("convert: too many arguments (it takes INPUT and OUTPUT)");
    if (int status = BridgeConvert(args, SortReportWrite); status >= 0) return status;
    // With --dry-run nothing is written, so OUTPUT may be left out.
    bool dryRun = args.Has("dry-run");
    if (args.positional.size() != 2 && !(dryRun && args.positional.size() == 1))
        return UsageError("convert needs INPUT and OUTPUT");
    const DirectoryType* to = nullptr;
    if (std::string error = CheckWriteOptions(args, to); !error.empty()) return UsageError("convert " + error);

    Session session;
    if (int status = LoadInput(args, args.Value("from"), args.positional[0]); status != kExitOk) return status;
    return SortReportWrite(args, *to, args.positional.size() == 2 ? args.positional[1] : "");
}

// ---- merge

int RunMerge(const Args& args) {
    if (int status = BridgeMerge(args, SortReportWrite); status >= 0) return status;
    if (args.positional.size() < 2) return UsageError("merge needs OUTPUT and at least one INPUT");
    const DirectoryType* to = nullptr;
    if (std::string error = CheckWriteOptions(args, to); !error.empty()) return UsageError("merge " + error);
    std::vector<std::string> inputs(args.positional.begin() + 1, args.positional.end());
    if (std::count(inputs.begin(), inputs.end(), "-") > 1) return UsageError("merge reads standard input only once");
    // One --from for every input, or one per input in order.
    std::vector<std::string> from = args.All("from");
    if (from.size() == 1) from.assign(inputs.size(), from[0]);
    if (!from.empty() && from.size() != inputs.size())
        return UsageError("merge takes one --from for all inputs or one per input: " + std::to_string(from.size()) +
                          " --from for " + std::to_string(inputs.size()) + " inputs");
    if (from.empty()) from.assign(inputs.size(), "");

    Session session;
    std::vector<DirEntry> merged;
    bool anyText = false;
    for (size_t i = 0; i < inputs.size(); ++i) {
        // The fields of a text list apply to every text INPUT and to no other.
        bool text = false;
        if (int status = LoadInput(args, from[i], inputs[i], &text); status != kExitOk) return status;
        anyText = anyText || text;
        std::vector<DirEntry> records = CopyRecords();
        merged.insert(merged.end(), records.begin(), records.end());
        ClearTable();
    }
    if (HasTextFieldOptions(args) && !anyText)
        return UsageError("--name, --phone, --baud and --sample are for a text INPUT only");
    if (args.Has("dedupe")) DedupeRecords(merged);
    if (!StoreRecords(merged)) return Failure("out of memory for " + std::to_string(merged.size()) + " entries");
    return SortReportWrite(args, *to, args.positional[0]);
}

// ---- list

template <size_t N>
std::string Field(const char (&text)[N], CodePage cp) {
    return Decode(text, strnlen(text, N), cp);
}

// Every key of a wide entry, one object per entry, written as it goes.
void PrintJson(CodePage cp) { PrintRecordRows(cp, true); }

// The columns and decoding of --json, one record per CRLF-ended line under a
// header line.
void PrintCsv(CodePage cp) { PrintRecordRows(cp, false); }

// The long view as text: the same columns in the same order, the baud rate last.
void PrintTable(CodePage cp) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back(
        {"Name", "Phone", "Settings", "Last Call", "Calls", "Protocol", "Terminal", "Password", "Script", "Baud"});
    {
        TableLock lock;
        for (int32_t i = 0; i < entryTable.entryCount; ++i) {
            const DirEntry& e = *EntryAt(i);
            char settings[8], protocol[8], terminal[8];
            FormatSettings(e, settings);
            int32_t rate = BaudRateOf(e.baudCode);
            rows.push_back(
                {Field(e.name, cp), Field(e.phone, cp), Decode(settings, CodePage::Cp1252),  // the program's own "1½"
                 Field(e.lastCall, cp), std::to_string(e.totalCalls), ProtocolDisplayName(e.protocolCode, protocol),
                 TerminalDisplayName(e.terminalCode, terminal), Field(e.password, cp), Field(e.script, cp),
                 rate ? std::to_string(rate) : "#" + std::to_string(e.baudCode)});
        }
    }
    PrintColumns(rows);  // a refused write shows in the flush RunList checks
}

int RunList(const Args& args) {
    if (args.positional.size() > 1) return UsageError("list: too many arguments (it takes one INPUT)");
    if (int status = BridgeList(args); status >= 0) return status;
    if (args.positional.size() != 1) return UsageError("list needs one INPUT");
    CodePage cp = CodePage::Cp437;
    if (!ParseCodePage(args.Value("codepage", "437"), cp)) return UsageError("--codepage must be 437 or 1252");
    if (args.Has("json") && args.Has("csv")) return UsageError("list takes --json or --csv, not both");

    Session session;
    if (int status = LoadInput(args, args.Value("from"), args.positional[0]); status != kExitOk) return status;
    if (args.Has("json"))
        PrintJson(cp);
    else if (args.Has("csv"))
        PrintCsv(cp);
    else
        PrintTable(cp);
    return std::fflush(stdout) == 0 ? kExitOk : Failure("writing to standard output failed");
}

}  // namespace

namespace {

// Options more than one command takes, each with its help line written once.
const OptionDef kFromInput{"from", true, "--from TYPE     type of INPUT (default: told by its contents)"};
const OptionDef kTo{"to", true, "--to TYPE       type of OUTPUT"};
const OptionDef kReport{"report", false, "--report        tell, entry by entry, what the OUTPUT format does not keep"};
const OptionDef kReportCodePage{"codepage", true,
                                "--codepage CP   decode the report's names as code page 437 (default) or 1252"};
const OptionDef kPhonebook{
    "phonebook", true,
    "--phonebook F   DOSBox phone book: numbers for network entries (to DOS), addresses for numbers (from DOS)"};

}  // namespace

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"convert", "convert [--from TYPE] --to TYPE INPUT OUTPUT", "convert a directory from one format into another",
         WithTextFieldOptions(
             {kFromInput,
              kTo,
              {"sort", true, "--sort KEY      sort first: name | phone | lastcall | calls | baud | protocol"},
              kReport,
              kReportCodePage,
              {"dry-run", false, "--dry-run       write nothing (OUTPUT may then be left out)"},
              kPhonebook}),
         RunConvert},
        {"list", "list [--from TYPE] [--json | --csv] [--codepage 437|1252] INPUT", "print the entries of a directory",
         WithTextFieldOptions({kFromInput,
                               {"json", false, "--json          one JSON array, one object per entry"},
                               {"csv", false, "--csv           CSV (RFC 4180): a header line, then one line per entry"},
                               {"codepage", true, "--codepage CP   decode texts as code page 437 (default) or 1252"}}),
         RunList},
        {"merge", "merge [--from TYPE ...] --to TYPE OUTPUT INPUT...",
         "write the entries of every INPUT, in order, into one OUTPUT",
         WithTextFieldOptions(
             {{"from", true, "--from TYPE     type of every INPUT, or given once per INPUT in order", true},
              kTo,
              {"sort", true, "--sort KEY      sort the merged entries (keys as for convert)"},
              kReport,
              kReportCodePage,
              {"dry-run", false, "--dry-run       write nothing"},
              kPhonebook,
              {"dedupe", false,
               "--dedupe        drop entries with the same connection, address and port as an earlier one"}}),
         RunMerge},
    };
    return commands;
}

}  // namespace cli
