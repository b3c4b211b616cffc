// What the subcommands share: messages, reading INPUT and the phone book,
// saving OUTPUT, printing columns and code pages.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/cli.h"
#include "platform/platform.h"

namespace cli {

int UsageError(const std::string& text) {
    std::fprintf(stderr, "dialmorph: %s\n", text.c_str());
    std::fprintf(stderr, "Try 'dialmorph --help'.\n");
    return kExitUsage;
}

int Failure(const std::string& text) {
    std::fprintf(stderr, "dialmorph: %s\n", text.c_str());
    return kExitFailure;
}

int Fail(const dialmorph::Status& status) {
    if (status.ok()) return kExitOk;
    return status.outcome == dialmorph::Outcome::Usage ? UsageError(status.message) : Failure(status.message);
}

// ---- Reading

namespace {

// Read as a stream, not sized by seeking: a folder or a FIFO has no size to
// seek to (a folder answered with 2^63 bytes, and the read ran out of memory).
bool ReadStream(std::FILE* in, std::string& bytes) {
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) bytes.append(buf, n);
    return !std::ferror(in);
}

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    bytes.clear();
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) bytes.reserve(std::filesystem::file_size(path, ec));
    bool ok = ReadStream(in, bytes);
    std::fclose(in);
    return ok;
}

// "NAME: REASON" for a file that could not be read, in the system's words
// where it has them.
std::string CannotRead(const std::string& shown, const std::string& path) {
    std::string reason = UnreadableReason(path);
    return shown + ": " + (reason.empty() ? std::string("cannot read the file") : reason);
}

// What a list's reader noted, ten lines at most.
void PrintNotes(const std::string& where, const dialmorph::Entries& in) {
    constexpr size_t kShown = 10;
    const std::vector<ListNote>& notes = in.notes;
    for (size_t i = 0; i < notes.size() && i < kShown; ++i) {
        std::string at;
        if (notes[i].entry != ListNote::kFileNote && notes[i].entry < in.wide.size())
            at = "entry " + std::to_string(notes[i].entry + 1) + " '" + in.wide[notes[i].entry].name + "': ";
        std::fprintf(stderr, "dialmorph: %s: %s%s\n", where.c_str(), at.c_str(), notes[i].text.c_str());
    }
    if (notes.size() > kShown)
        std::fprintf(stderr, "dialmorph: %s: %zu more notes\n", where.c_str(), notes.size() - kShown);
}

}  // namespace

int ReadInput(const std::string& arg, Input& in) {
    in.arg = arg;
    in.shown = arg == "-" ? "standard input" : arg;
    in.bytes.clear();
    if (arg == "-") {
        if (!ReadStream(stdin, in.bytes)) return Failure("cannot read standard input");
        return kExitOk;
    }
    // A file that cannot be read, or a folder, fails here with the system's
    // own reason, before any reader or type guess looks at it.
    if (std::string reason = UnreadableReason(arg); !reason.empty()) return Failure(arg + ": " + reason);
    if (!ReadWhole(arg, in.bytes)) return Failure(CannotRead(arg, arg));
    return kExitOk;
}

int ResolveType(const std::string& from, Input& in) {
    if (!from.empty()) {
        in.type = dialmorph::FindType(from);
        if (!in.type || !in.type->CanRead())
            return UsageError("unknown --from type '" + from + "' (use " + dialmorph::TypeNames(false) + ")");
        return kExitOk;
    }
    in.type = dialmorph::DetectType(in.bytes, in.arg == "-" ? "" : in.arg);
    if (!in.type) return UsageError(dialmorph::CannotTellType(in.shown, in.bytes.size()));
    return kExitOk;
}

int LoadInput(const Args& args, Input& in, dialmorph::Entries& out, bool* wasText) {
    using dialmorph::Family;
    dialmorph::ReadOptions options;
    ParseCodePage(args.Value("codepage", "437"), options.codePage);
    const bool text = in.type->family == Family::Text;
    if (text) {
        if (int status = SetTextFields(args, in.bytes, in.shown, options.fields); status != kExitOk) return status;
    } else if (HasTextFieldOptions(args) && !wasText) {
        return UsageError("--name, --phone, --baud and --sample are for a text INPUT only");
    }
    if (wasText) *wasText = text;
    if (int status = Fail(dialmorph::Read(*in.type, in.bytes, options, out, in.shown)); status != kExitOk)
        return status;
    in.bytes = std::string();  // read: no second copy of a big list
    PrintNotes(in.shown, out);
    // An empty directory is no failure, but rarely what was meant: most often
    // a field column beyond the lines of a text list.
    if (out.HasRecords() && out.records.empty()) {
        std::string warning = "dialmorph: warning: " + in.shown + ": no entries found";
        if (text) warning += " (no line reaches the column of every given field: check --name, --phone and --baud)";
        std::fprintf(stderr, "%s\n", warning.c_str());
    }
    return kExitOk;
}

int LoadPhoneBook(const Args& args, bool mustExist, PhoneBookFile& pb) {
    if (!args.Has("phonebook")) return kExitOk;
    pb.given = true;
    pb.path = args.Value("phonebook");
    std::error_code ec;
    pb.exists = std::filesystem::exists(pb.path, ec);
    if (!pb.exists) {
        if (mustExist) return Failure(pb.path + ": the phone book does not exist");
        return kExitOk;
    }
    if (!ReadWhole(pb.path, pb.bytes)) return Failure(CannotRead(pb.path, pb.path));
    for (const std::string& n : dialmorph::PhoneBookNotes(pb.bytes))
        std::fprintf(stderr, "dialmorph: %s: %s\n", pb.path.c_str(), n.c_str());
    return kExitOk;
}

std::string UnreadableReason(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::strerror(EISDIR);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::strerror(errno);
    std::fclose(f);
    return "";
}

// ---- Writing

int SaveBytes(const std::string& output, const std::string& bytes, const std::string& stdoutFailure) {
    if (output == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
            return Failure(stdoutFailure.empty() ? "writing to standard output failed" : stdoutFailure);
        return kExitOk;
    }
    // The system's reason with the file's name, as for every other save.
    auto failed = [&output](const char* fallback) {
        int reason = errno;
        return Failure(output + ": " + (reason ? std::strerror(reason) : fallback));
    };
    errno = 0;
    FileHandle f = FileCreateReplacing(output.c_str());
    if (f == kFileError) return failed("cannot create the file");
    for (size_t done = 0; done < bytes.size();) {
        auto chunk = static_cast<uint32_t>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (FileWrite(f, bytes.data() + done, chunk) != chunk) {
            int reason = errno;
            FileAbandon(f);
            errno = reason;
            return failed("writing the file failed");
        }
        done += chunk;
    }
    if (!FileCommit(f)) return failed("writing the file failed");
    return kExitOk;
}

bool PrintColumns(const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> widths;
    for (const auto& row : rows) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Utf8Length(row[c]));
    }
    for (const auto& row : rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            if (c + 1 < row.size()) line.append(widths[c] - Utf8Length(row[c]) + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        line += '\n';
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) return false;
    }
    return true;
}

// ---- Code pages

std::string Decode(const char* text, size_t length, CodePage cp) { return DecodeCodePage(text, length, cp); }

bool ParseCodePage(const std::string& value, CodePage& cp) {
    if (value == "437")
        cp = CodePage::Cp437;
    else if (value == "1252")
        cp = CodePage::Cp1252;
    else
        return false;
    return true;
}

}  // namespace cli
