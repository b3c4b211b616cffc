// The subcommands.  Each one is a function over parsed arguments: it reads its
// inputs, hands them to the pipeline and prints what came back.  To add one,
// write the function and add a row to Commands().
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"
#include "model/wideconvert.h"
#include "resources/stringids.h"

namespace cli {

namespace {

using dialmorph::Entries;
using dialmorph::Family;
using dialmorph::TypeInfo;

constexpr const char* kSortKeyNames = "name | phone | lastcall | calls | baud | protocol";

CodePage CodePageOf(const Args& args) {
    CodePage cp = CodePage::Cp437;
    ParseCodePage(args.Value("codepage", "437"), cp);
    return cp;
}

// Checks --to, --sort and --codepage, which convert and merge share; "" when
// they are sound.
std::string CheckWriteOptions(const Args& args, const TypeInfo*& to) {
    std::string names = dialmorph::TypeNames(true);
    if (!args.Has("to")) return "needs --to TYPE (" + names + ")";
    to = dialmorph::FindType(args.Value("to"));
    if (to && !to->CanWrite() && to->family == Family::List)
        return "cannot write " + args.Value("to") + " (it is read only; use " + names + ")";
    if (!to || !to->CanWrite()) return "unknown --to type '" + args.Value("to") + "' (use " + names + ")";
    if (args.Has("sort") && dialmorph::SortKeyNamed(args.Value("sort")) == dialmorph::SortKey::None)
        return "unknown --sort key '" + args.Value("sort") + "' (use " + kSortKeyNames + ")";
    CodePage cp;
    if (!ParseCodePage(args.Value("codepage", "437"), cp)) return "--codepage must be 437 or 1252";
    return "";
}

int PhoneBookNeedsAList() {
    std::string lists;
    for (const TypeInfo& t : dialmorph::Types())
        if (t.family == Family::List) lists += (lists.empty() ? "" : " | ") + std::string(t.name);
    return UsageError("--phonebook is for a conversion between a DOS directory and a list (" + lists + ")");
}

// The tail convert and merge share: the pipeline's conversion of the inputs,
// its report and warnings printed, then the phone book and OUTPUT saved.
int ConvertAndSave(const Args& args, std::vector<Entries> inputs, const TypeInfo& to, PhoneBookFile& pb,
                   const std::string& output) {
    dialmorph::ConvertOptions options;
    options.codePage = CodePageOf(args);
    options.sort = dialmorph::SortKeyNamed(args.Value("sort"));
    options.dedupe = args.Has("dedupe");
    options.report = args.Has("report");
    options.phoneBook = pb.given;
    options.phoneBookBytes = pb.bytes;
    options.phoneBookExists = pb.exists;
    dialmorph::Converted out;
    dialmorph::Status status = dialmorph::Convert(std::move(inputs), to, options, out);

    const bool dryRun = args.Has("dry-run");
    // The directory itself may be going to stdout; the report then goes
    // beside it on stderr.
    std::FILE* reportStream = !dryRun && output == "-" ? stderr : stdout;
    for (const dialmorph::Message& m : out.messages) {
        if (m.kind == dialmorph::Message::Report) {
            std::fwrite(m.text.data(), 1, m.text.size(), reportStream);
        } else {
            std::fflush(reportStream);
            std::fprintf(stderr, "dialmorph: %s\n", m.text.c_str());
        }
    }
    if (std::fflush(reportStream) != 0 && options.report) return Failure("writing the report failed");
    if (!status.ok()) return Fail(status);
    // A directory with nothing in it is a file the DOS programs (and this
    // one) refuse: never put one in place of a file that had something.
    if (out.written == 0 && to.family != Family::List)
        return Failure("nothing written: none of the entries can go into a " + std::string(to.name) + " directory");
    if (dryRun) return kExitOk;
    // A directory on standard output fails in the desktop program's words,
    // as it always did.
    const std::string stdoutFailure =
        to.writeCaption ? dialmorph::DesignMessage(to.writeCaption, IDS_WRITE_FAILED) : "";
    if (out.writePhoneBook) return SaveBoth(output, out.bytes, stdoutFailure, pb, out.phoneBookBytes);
    return SaveBytes(output, out.bytes, stdoutFailure);
}

// --phonebook names a file of its own: never OUTPUT or an INPUT (it would
// overwrite the directory, or append its lines to the user's list), and not
// standard output when OUTPUT is there already.
std::string CheckPhoneBookPath(const Args& args, const std::string& output, const std::vector<std::string>& inputs) {
    if (!args.Has("phonebook")) return "";
    const std::string book = args.Value("phonebook");
    if (book == "-" && output == "-") return "--phonebook - and OUTPUT - cannot both be standard output";
    if (!output.empty() && SameFile(book, output)) return "--phonebook names the same file as OUTPUT (" + output + ")";
    for (const std::string& in : inputs)
        if (in != "-" && SameFile(book, in)) return "--phonebook names the same file as INPUT (" + in + ")";
    return "";
}

// ---- convert

int RunConvert(const Args& args) {
    if (args.positional.size() > 2) return UsageError("convert: too many arguments (it takes INPUT and OUTPUT)");
    // With --dry-run nothing is written, so OUTPUT may be left out.
    bool dryRun = args.Has("dry-run");
    if (args.positional.size() != 2 && !(dryRun && args.positional.size() == 1))
        return UsageError("convert needs INPUT and OUTPUT");
    const std::string from = args.Value("from");
    if (!from.empty() && (!dialmorph::FindType(from) || !dialmorph::FindType(from)->CanRead()))
        return UsageError("unknown --from type '" + from + "' (use " + dialmorph::TypeNames(false) + ")");
    const TypeInfo* to = nullptr;
    if (std::string error = CheckWriteOptions(args, to); !error.empty()) return UsageError("convert " + error);
    const std::string output = args.positional.size() == 2 ? args.positional[1] : "";
    if (std::string error = CheckPhoneBookPath(args, output, {args.positional[0]}); !error.empty())
        return UsageError(error);

    Input input;
    if (int status = ReadInput(args.positional[0], input); status != kExitOk) return status;
    if (int status = ResolveType(from, input); status != kExitOk) return status;
    const bool fromList = input.type->family == Family::List, toList = to->family == Family::List;
    if (args.Has("phonebook") && fromList == toList) return PhoneBookNeedsAList();
    PhoneBookFile pb;
    if (int status = LoadPhoneBook(args, toList, pb); status != kExitOk) return status;

    std::vector<Entries> inputs(1);
    if (int status = LoadInput(args, input, inputs[0]); status != kExitOk) return status;
    if (!input.empty.empty()) return Failure(input.empty + "; nothing written");
    return ConvertAndSave(args, std::move(inputs), *to, pb, output);
}

// ---- merge

int RunMerge(const Args& args) {
    if (args.positional.size() < 2) return UsageError("merge needs OUTPUT and at least one INPUT");
    std::vector<std::string> names(args.positional.begin() + 1, args.positional.end());
    if (std::count(names.begin(), names.end(), "-") > 1) return UsageError("merge reads standard input only once");
    // One --from for every input, or one per input in order.
    std::vector<std::string> from = args.All("from");
    if (from.size() == 1) from.assign(names.size(), from[0]);
    if (!from.empty() && from.size() != names.size())
        return UsageError("merge takes one --from for all inputs or one per input: " + std::to_string(from.size()) +
                          " --from for " + std::to_string(names.size()) + " inputs");
    if (from.empty()) from.assign(names.size(), "");
    for (const std::string& f : from)
        if (!f.empty() && (!dialmorph::FindType(f) || !dialmorph::FindType(f)->CanRead()))
            return UsageError("unknown --from type '" + f + "' (use " + dialmorph::TypeNames(false) + ")");
    const TypeInfo* to = nullptr;
    if (std::string error = CheckWriteOptions(args, to); !error.empty()) return UsageError("merge " + error);
    if (std::string error = CheckPhoneBookPath(args, args.positional[0], names); !error.empty())
        return UsageError(error);

    std::vector<Input> inputs(names.size());
    bool anyList = false, allLists = true;
    for (size_t i = 0; i < names.size(); ++i) {
        if (int status = ReadInput(names[i], inputs[i]); status != kExitOk) return status;
        if (int status = ResolveType(from[i], inputs[i]); status != kExitOk) return status;
        bool list = inputs[i].type->family == Family::List;
        anyList = anyList || list;
        allLists = allLists && list;
    }
    const bool toList = to->family == Family::List;
    if (args.Has("phonebook") && ((allLists && toList) || (!anyList && !toList))) return PhoneBookNeedsAList();
    PhoneBookFile pb;
    if (int status = LoadPhoneBook(args, toList, pb); status != kExitOk) return status;

    std::vector<Entries> entries(inputs.size());
    bool anyText = false;
    for (size_t i = 0; i < inputs.size(); ++i) {
        // The fields of a text list apply to every text INPUT and to no other.
        bool text = false;
        if (int status = LoadInput(args, inputs[i], entries[i], &text); status != kExitOk) return status;
        anyText = anyText || text;
    }
    if (HasTextFieldOptions(args) && !anyText)
        return UsageError("--name, --phone, --baud and --sample are for a text INPUT only");
    size_t total = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        total += entries[i].size();
        if (!inputs[i].empty.empty()) std::fprintf(stderr, "dialmorph: warning: %s\n", inputs[i].empty.c_str());
    }
    if (total == 0) return Failure("no INPUT gives any entry; nothing written");
    return ConvertAndSave(args, std::move(entries), *to, pb, args.positional[0]);
}

// ---- list

template <size_t N>
std::string Field(const char (&text)[N], CodePage cp) {
    return Decode(text, strnlen(text, N), cp);
}

// The long view as text: the same columns in the same order, the baud rate last.
bool PrintRecordTable(const std::vector<DirEntry>& records, CodePage cp) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back(
        {"Name", "Phone", "Settings", "Last Call", "Calls", "Protocol", "Terminal", "Password", "Script", "Baud"});
    for (const DirEntry& e : records) {
        char settings[8], protocol[8], terminal[8];
        FormatSettings(e, settings);
        int32_t rate = BaudRateOf(e.baudCode);
        rows.push_back({Field(e.name, cp), Field(e.phone, cp),
                        Decode(settings, std::strlen(settings), CodePage::Cp1252),  // the program's own "1½"
                        Field(e.lastCall, cp), std::to_string(e.totalCalls),
                        ProtocolDisplayName(e.protocolCode, protocol), TerminalDisplayName(e.terminalCode, terminal),
                        Field(e.password, cp), Field(e.script, cp),
                        rate ? std::to_string(rate) : "#" + std::to_string(e.baudCode)});
    }
    return PrintColumns(rows);
}

// Today's lists as a table: what a list entry has that a record has not.
bool PrintWideTable(const std::vector<WideEntry>& entries) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"Name", "Address", "Connection", "User", "Last Call", "Calls", "Comment"});
    for (const WideEntry& w : entries) {
        std::string comment = w.comment.substr(0, w.comment.find_first_of("\r\n"));
        rows.push_back(
            {w.name, DialString(w), w.connection, w.user, w.lastCall, std::to_string(w.totalCalls), comment});
    }
    return PrintColumns(rows);
}

int RunList(const Args& args) {
    if (args.positional.size() > 1) return UsageError("list: too many arguments (it takes one INPUT)");
    if (args.positional.size() != 1) return UsageError("list needs one INPUT");
    CodePage cp = CodePage::Cp437;
    if (!ParseCodePage(args.Value("codepage", "437"), cp)) return UsageError("--codepage must be 437 or 1252");
    if (args.Has("json") && args.Has("csv")) return UsageError("list takes --json or --csv, not both");

    Input input;
    if (int status = ReadInput(args.positional[0], input); status != kExitOk) return status;
    if (int status = ResolveType(args.Value("from"), input); status != kExitOk) return status;
    Entries entries;
    if (int status = LoadInput(args, input, entries); status != kExitOk) return status;
    // An empty directory is no failure here, but rarely what was meant.
    if (!input.empty.empty()) std::fprintf(stderr, "dialmorph: warning: %s\n", input.empty.c_str());
    // With a phone book, the numbers of a DOS directory show as the addresses
    // they dial, as convert makes of them.
    PhoneBookFile pb;
    if (int status = LoadPhoneBook(args, true, pb); status != kExitOk) return status;
    if (pb.given && entries.HasRecords()) {
        entries.wide = dialmorph::WideEntries(entries, cp, pb.bytes);
        entries.records.clear();
        entries.type = dialmorph::FindType("json");  // now a list of wide entries
    }
    // Printed as they are made, entry by entry: listing needs little more
    // memory than the entries themselves.
    auto put = [](const std::string& s) { return std::fwrite(s.data(), 1, s.size(), stdout) == s.size(); };
    if (args.Has("json"))
        dialmorph::WriteListJson(entries, cp, put);
    else if (args.Has("csv"))
        dialmorph::WriteListCsv(entries, cp, put);
    else if (entries.HasRecords())
        PrintRecordTable(entries.records, cp);
    else
        PrintWideTable(entries.wide);
    // A refused write shows in the flush.
    return std::fflush(stdout) == 0 ? kExitOk : Failure("writing to standard output failed");
}

// Options more than one command takes, each with its help line written once.
const OptionDef kFromInput{"from", true, "--from TYPE     type of INPUT (default: told by its contents)"};
const OptionDef kTo{"to", true, "--to TYPE       type of OUTPUT"};
const OptionDef kReport{"report", false, "--report        tell, entry by entry, what the OUTPUT format does not keep"};
const OptionDef kReportCodePage{
    "codepage", true,
    "--codepage CP   code page of DOS texts, 437 (default) or 1252: decodes a DOS INPUT, encodes a DOS OUTPUT"};
const OptionDef kNotes{"notes", false, "--notes         print every note of the readers (else the first ten)"};
const OptionDef kPhonebook{
    "phonebook", true,
    "--phonebook F   DOSBox phone book: numbers for network entries (to DOS), addresses for numbers (from DOS)"};
const OptionDef kPhonebookList{"phonebook", true,
                               "--phonebook F   DOSBox phone book: show a DOS entry's number as the address it dials"};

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
              kPhonebook,
              kNotes}),
         RunConvert},
        {"list", "list [--from TYPE] [--json | --csv] [--codepage 437|1252] INPUT", "print the entries of a directory",
         WithTextFieldOptions(
             {kFromInput,
              {"json", false, "--json          one JSON array, one object per entry"},
              {"csv", false, "--csv           CSV (RFC 4180): a header line, then one line per entry"},
              {"codepage", true, "--codepage CP   code page of DOS texts, 437 (default) or 1252: decodes a DOS INPUT"},
              kPhonebookList,
              kNotes}),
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
               "--dedupe        drop entries with the same connection, address and port as an earlier one"},
              kNotes}),
         RunMerge},
    };
    return commands;
}

}  // namespace cli
