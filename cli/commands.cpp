// The subcommands.  Each one is a function over parsed arguments; to add one,
// write the function and add a row to Commands().
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"
#include "formats/formats.h"
#include "model/entrytable.h"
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

// Reads INPUT with the type of --from (or the one its contents show) into the
// session's table.  Returns kExitOk or the exit status to end with.
int LoadInput(const Args& args, const std::string& inputArg) {
    InputFile input;
    std::string error;
    if (!input.Open(inputArg, error)) return Failure(error);

    const DirectoryType* type = nullptr;
    if (args.Has("from")) {
        type = FindType(args.Value("from"));
        if (!type || !type->read)
            return UsageError("unknown --from type '" + args.Value("from") + "' (use " + TypeNames(false) + ")");
    } else if (HasTextExtension(inputArg)) {
        type = FindType("text");
    } else {
        bool unreadable = false;
        type = DetectType(input.Path(), error, unreadable);
        if (!type) return unreadable ? Failure(error) : UsageError(error);
    }
    if (type == FindType("text")) {
        if (int status = SetTextFields(args, input.Path(), inputArg); status != kExitOk) return status;
    } else if (HasTextFieldOptions(args)) {
        return UsageError("--name, --phone, --baud and --sample are for a text INPUT only");
    }
    if (!SetFileName(input.Path())) return Failure(input.Path() + ": the path is longer than 255 bytes");
    type->read(nullptr);
    return ReportMessages() ? kExitFailure : kExitOk;
}

// ---- convert

int RunConvert(const Args& args) {
    if (args.positional.size() != 2) return UsageError("convert needs INPUT and OUTPUT");
    if (!args.Has("to")) return UsageError("convert needs --to TYPE (" + TypeNames(true) + ")");
    const DirectoryType* to = FindType(args.Value("to"));
    if (!to || !to->write)
        return UsageError("unknown --to type '" + args.Value("to") + "' (use " + TypeNames(true) + ")");

    Session session;
    if (int status = LoadInput(args, args.positional[0]); status != kExitOk) return status;

    const std::string& outputArg = args.positional[1];
    TempFile spool;  // the writer's target when the output is stdout
    bool toStdout = outputArg == "-";
    if (toStdout) {
        if (!spool.Ok()) return Failure("cannot create a temporary file for standard output");
        // A spool file only lives until it is copied out: flushing it to disk
        // buys nothing.
        portable::SetDurableCommit(false);
    }
    const std::string& outputPath = toStdout ? spool.Path() : outputArg;
    if (!SetFileName(outputPath)) return Failure(outputPath + ": the path is longer than 255 bytes");
    to->write(nullptr);
    if (ReportMessages()) return kExitFailure;
    if (toStdout && !CopyFileToStream(spool.Path(), stdout)) return Failure("writing to standard output failed");
    return kExitOk;
}

// ---- list

size_t Width(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

template <size_t N>
std::string Field(const char (&text)[N], CodePage cp) {
    return Decode(text, strnlen(text, N), cp);
}

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

void PrintJson(CodePage cp) {
    TableLock lock;
    std::string out = "[";
    for (int32_t i = 0; i < entryTable.entryCount; ++i) {
        const DirEntry& e = *EntryAt(i);
        out += i ? ",\n  {" : "\n  {";
        out += "\"name\": " + JsonString(Field(e.name, cp));
        out += ", \"phone\": " + JsonString(Field(e.phone, cp));
        out += ", \"password\": " + JsonString(Field(e.password, cp));
        out += ", \"script\": " + JsonString(Field(e.script, cp));
        out += ", \"baudCode\": " + std::to_string(e.baudCode);
        out += ", \"dataBitsCode\": " + std::to_string(e.dataBitsCode);
        out += ", \"stopBitsCode\": " + std::to_string(e.stopBitsCode);
        out += ", \"parityCode\": " + std::to_string(e.parityCode);
        out += ", \"lastCall\": " + JsonString(Field(e.lastCall, cp));
        out += ", \"totalCalls\": " + std::to_string(e.totalCalls);
        out += ", \"protocolCode\": " + std::to_string(e.protocolCode);
        out += ", \"terminalCode\": " + std::to_string(e.terminalCode);
        out += ", \"prefixCode\": " + std::to_string(e.prefixCode);
        out += ", \"options\": " + std::to_string(e.options);
        out += "}";
    }
    out += entryTable.entryCount ? "\n]\n" : "]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// The long view as text: the same columns in the same order, the baud rate last.
void PrintTable(CodePage cp) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"Name", "Phone", "Settings", "Last Call", "Calls", "Protocol", "Terminal", "Password", "Script",
                    "Baud"});
    {
        TableLock lock;
        for (int32_t i = 0; i < entryTable.entryCount; ++i) {
            const DirEntry& e = *EntryAt(i);
            char settings[8], protocol[8], terminal[8];
            FormatSettings(e, settings);
            int32_t rate = BaudRateOf(e.baudCode);
            rows.push_back({Field(e.name, cp), Field(e.phone, cp),
                            Decode(settings, CodePage::Cp1252),  // the program's own "1½"
                            Field(e.lastCall, cp), std::to_string(e.totalCalls),
                            ProtocolDisplayName(e.protocolCode, protocol), TerminalDisplayName(e.terminalCode, terminal),
                            Field(e.password, cp), Field(e.script, cp),
                            rate ? std::to_string(rate) : "#" + std::to_string(e.baudCode)});
        }
    }
    std::vector<size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            if (c + 1 < row.size()) line.append(widths[c] - Width(row[c]) + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

int RunList(const Args& args) {
    if (args.positional.size() != 1) return UsageError("list needs one INPUT");
    CodePage cp = CodePage::Cp437;
    std::string page = args.Value("codepage", "437");
    if (page == "1252")
        cp = CodePage::Cp1252;
    else if (page != "437")
        return UsageError("--codepage must be 437 or 1252");

    Session session;
    if (int status = LoadInput(args, args.positional[0]); status != kExitOk) return status;
    if (args.Has("json"))
        PrintJson(cp);
    else
        PrintTable(cp);
    return std::fflush(stdout) == 0 ? kExitOk : Failure("writing to standard output failed");
}

}  // namespace

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"convert", "convert [--from TYPE] --to TYPE INPUT OUTPUT",
         "convert a directory from one format into another",
         WithTextFieldOptions({{"from", true, "--from TYPE     type of INPUT (default: told by its contents)"},
                               {"to", true, "--to TYPE       type of OUTPUT"}}),
         RunConvert},
        {"list", "list [--from TYPE] [--json] [--codepage 437|1252] INPUT",
         "print the entries of a directory",
         WithTextFieldOptions({{"from", true, "--from TYPE     type of INPUT (default: told by its contents)"},
                               {"json", false, "--json          one JSON array, one object per entry"},
                               {"codepage", true, "--codepage CP   decode texts as code page 437 (default) or 1252"}}),
         RunList},
    };
    return commands;
}

}  // namespace cli
