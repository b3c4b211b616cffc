// What the subcommands share: messages, reading INPUT and the phone book,
// saving OUTPUT, printing columns and code pages.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <io.h>
#define access _access
#define W_OK 2
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

}  // namespace

void PrintNotes(const Args& args, const std::string& where, const std::vector<ListNote>& notes,
                const std::vector<WideEntry>* entries) {
    const size_t shown = args.Has("notes") ? notes.size() : kNotesShown;
    for (size_t i = 0; i < notes.size() && i < shown; ++i) {
        std::string at;
        if (notes[i].entry != ListNote::kFileNote && entries && notes[i].entry < entries->size())
            at = "entry " + std::to_string(notes[i].entry + 1) + " '" + (*entries)[notes[i].entry].name + "': ";
        std::fprintf(stderr, "dialmorph: %s: %s%s\n", where.c_str(), at.c_str(), notes[i].text.c_str());
    }
    if (notes.size() > shown)
        std::fprintf(stderr, "dialmorph: %s: %zu more notes (--notes shows every one)\n", where.c_str(),
                     notes.size() - shown);
}

namespace {

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// A regular file mapped whole, its pages read in at once: no copy of a big
// list, and none of the page faults of a buffer filled by hand.
bool MapWhole(const std::string& path, Input& in) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    void* p = MAP_FAILED;
    const auto size = ok ? static_cast<size_t>(st.st_size) : 0;
    if (ok) p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    close(fd);
    if (p == MAP_FAILED) return false;
    in.mapping = std::shared_ptr<const void>(p, [size](const void* q) { munmap(const_cast<void*>(q), size); });
    in.bytes = std::string_view(static_cast<const char*>(p), size);
    return true;
}
#else
bool MapWhole(const std::string&, Input&) { return false; }
#endif

}  // namespace

int ReadInput(const std::string& arg, Input& in) {
    in.arg = arg;
    in.shown = arg == "-" ? "standard input" : arg;
    in.owned.clear();
    in.mapping.reset();
    in.bytes = {};
    if (arg == "-") {
        if (!ReadStream(stdin, in.owned)) return Failure("cannot read standard input");
        in.bytes = in.owned;
        return kExitOk;
    }
    // A file that cannot be read, or a folder, fails here with the system's
    // own reason, before any reader or type guess looks at it.
    if (std::string reason = UnreadableReason(arg); !reason.empty()) return Failure(arg + ": " + reason);
    if (MapWhole(arg, in)) return kExitOk;
    if (!ReadWhole(arg, in.owned)) return Failure(CannotRead(arg, arg));
    in.bytes = in.owned;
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
        // Without its fields a text list gives nothing worth having.
        if (!HasTextFieldOptions(args))
            return UsageError(
                "a text INPUT needs its fields: --name, --phone and --baud as COL,LEN, or --sample LINE "
                "with sample texts (see --help)");
        if (int status = SetTextFields(args, in.bytes, in.shown, options.fields); status != kExitOk) return status;
    } else if (HasTextFieldOptions(args) && !wasText) {
        return UsageError("--name, --phone, --baud and --sample are for a text INPUT only");
    }
    if (wasText) *wasText = text;
    // An explicit --from that the contents plainly contradict is most often a
    // slip; it is read as asked, with a word.
    const dialmorph::TypeInfo* looks = dialmorph::TypeByContents(in.bytes);
    if (!args.Value("from").empty() && looks && looks != in.type)
        std::fprintf(stderr, "dialmorph: warning: %s: read as %s (--from), but its contents look like %s\n",
                     in.shown.c_str(), std::string(in.type->name).c_str(), std::string(looks->name).c_str());
    if (int status = Fail(dialmorph::Read(*in.type, in.bytes, options, out, in.shown)); status != kExitOk)
        return status;
    // Read: no second copy of a big list.
    in.bytes = {};
    in.owned = std::string();
    in.mapping.reset();
    PrintNotes(args, in.shown, out.notes, &out.wide);
    if (out.size() == 0) {
        in.empty = in.shown + ": no entries found reading it as " + std::string(in.type->name);
        if (text)
            in.empty += " (no line reaches the column of every given field: check --name, --phone and --baud)";
        else if (looks && looks != in.type)
            in.empty +=
                "; its contents look like " + std::string(looks->name) + " (--from " + std::string(looks->name) + ")";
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

namespace {

std::string Reason(int error, const char* fallback) { return error ? std::strerror(error) : fallback; }

// Why a file cannot be saved at `path`, before anything is written: a folder
// on the way that is missing (named, not the file), or a file the user may
// not write (which a rename over it would otherwise replace).  "" when none.
std::string CannotSave(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    fs::path folder = p.parent_path();
    if (!folder.empty() && !fs::exists(folder, ec)) {
        // The first folder on the way that is not there.
        fs::path missing = folder;
        while (missing.has_parent_path() && missing.parent_path() != missing && !fs::exists(missing.parent_path(), ec))
            missing = missing.parent_path();
        return missing.string() + ": " + std::strerror(ENOENT);
    }
    if (!folder.empty() && !fs::is_directory(folder, ec)) return folder.string() + ": " + std::strerror(ENOTDIR);
    if (fs::exists(p, ec) && fs::is_regular_file(p, ec) && access(path.c_str(), W_OK) != 0)
        return path + ": " + std::strerror(errno);
    return "";
}

// A save prepared but not yet put in place.
struct Prepared {
    FileHandle handle = kFileError;
    std::string path;
};

// Writes `bytes` into a temporary file beside `path`; kExitOk or the failure.
int Prepare(const std::string& path, const std::string& bytes, Prepared& out) {
    if (std::string why = CannotSave(path); !why.empty()) return Failure(why);
    errno = 0;
    out.path = path;
    out.handle = FileCreateReplacing(path.c_str());
    if (out.handle == kFileError) return Failure(path + ": " + Reason(errno, "cannot create the file"));
    for (size_t done = 0; done < bytes.size();) {
        auto chunk = static_cast<uint32_t>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (FileWrite(out.handle, bytes.data() + done, chunk) != chunk) {
            int reason = errno;
            FileAbandon(out.handle);
            out.handle = kFileError;
            return Failure(path + ": " + Reason(reason, "writing the file failed"));
        }
        done += chunk;
    }
    return kExitOk;
}

int Commit(Prepared& p) {
    errno = 0;
    FileHandle h = p.handle;
    p.handle = kFileError;
    if (!FileCommit(h)) return Failure(p.path + ": " + Reason(errno, "writing the file failed"));
    return kExitOk;
}

int ToStdout(const std::string& bytes, const std::string& failure) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        return Failure(failure.empty() ? "writing to standard output failed" : failure);
    return kExitOk;
}

}  // namespace

int SaveBytes(const std::string& output, const std::string& bytes, const std::string& stdoutFailure) {
    if (output == "-") return ToStdout(bytes, stdoutFailure);
    Prepared p;
    if (int s = Prepare(output, bytes, p); s != kExitOk) return s;
    return Commit(p);
}

int SaveBoth(const std::string& output, const std::string& bytes, const std::string& stdoutFailure,
             const PhoneBookFile& book, const std::string& bookBytes) {
    // Both are written whole before either is put in place.
    Prepared pb, out;
    if (book.path == "-") {
        if (int s = Prepare(output, bytes, out); s != kExitOk) return s;
        if (int s = ToStdout(bookBytes, ""); s != kExitOk) {
            FileAbandon(out.handle);
            return s;
        }
        return Commit(out);
    }
    if (int s = Prepare(book.path, bookBytes, pb); s != kExitOk) return s;
    if (output != "-") {
        if (int s = Prepare(output, bytes, out); s != kExitOk) {
            FileAbandon(pb.handle);
            return s;
        }
    }
    if (int s = Commit(pb); s != kExitOk) {
        if (out.handle != kFileError) FileAbandon(out.handle);
        return s;
    }
    int s = output == "-" ? ToStdout(bytes, stdoutFailure) : Commit(out);
    if (s != kExitOk) {
        // The book goes back to what it was, so that neither has changed.
        if (book.exists) {
            SaveBytes(book.path, book.bytes);
        } else {
            std::remove(book.path.c_str());
        }
    }
    return s;
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a == "-" || b == "-") return a == b;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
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
