/*
 * Gives the command-line commands their shared plumbing: exit-status reporting, the table of
 * directory types with detection by signature and size, temporary files and stream copies, and
 * record moves into and out of the global entryTable. A Session creates the list that ClearTable
 * and StoreRecords reset and fill, so those need a live Session. Messages that the format code
 * shows through the portable platform pile up until ReportMessages prints them to stderr, decides
 * from their ids whether the step failed, and clears them.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/bridge.h"
#include "cli/cli.h"
#include "formats/formats.h"
#include "model/entrytable.h"
#include "platform/portable/portable_control.h"
#include "resources/stringids.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace cli {

// Usage errors add the hint to run --help; plain failures from Failure do not.
int UsageError(const std::string& text) {
    std::fprintf(stderr, "dialmorph: %s\n", text.c_str());
    std::fprintf(stderr, "Try 'dialmorph --help'.\n");
    return kExitUsage;
}

int Failure(const std::string& text) {
    std::fprintf(stderr, "dialmorph: %s\n", text.c_str());
    return kExitFailure;
}

// ---- Directory types

const std::vector<DirectoryType>& DirectoryTypes() {
    // Built once on first use. Its order is the order TypeNames lists the types in.
    static const std::vector<DirectoryType> types = {
        {"procomm", ReadProcommFile, WriteProcommFile},
        {"procomm-plus", ReadProcommPlusFile, WriteProcommPlusFile},
        {"telix", ReadTelixFile, WriteTelixFile},
        {"text", ReadTextFile, nullptr},
    };
    return types;
}

// The pointer aims into the static table, so it stays valid for the whole run; an unknown name
// gives nullptr.
const DirectoryType* FindType(const std::string& name) {
    for (const DirectoryType& t : DirectoryTypes())
        if (t.name == name) return &t;
    return nullptr;
}

std::string TypeNames(bool writable) {
    std::string names;
    for (const DirectoryType& t : DirectoryTypes()) {
        // A type is skipped when the asked-for direction has no function: text has no writer, so
        // TypeNames(true) leaves it out.
        if (writable ? !t.write : !t.read) continue;
        if (!names.empty()) names += " | ";
        names += t.name;
    }
    // Whatever ListTypeNames returns is appended as is; no separator is added here.
    return names + ListTypeNames(writable);
}

// unreadable is true only when the file cannot be opened, so a caller can tell that case apart
// from a file whose type cannot be told.
const DirectoryType* DetectType(const std::string& path, std::string& error, bool& unreadable) {
    unreadable = false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        char text[256];
        LoadText(IDS_UNABLE_TO_OPEN, text, sizeof text);
        error = path + ": " + text;
        unreadable = true;
        return nullptr;
    }
    unsigned char head[4] = {};
    size_t got = std::fread(head, 1, sizeof head, f);
    // A failed seek gives -1, which matches no size and shows as -1 in the error text.
    long size = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
    std::fclose(f);
    static const unsigned char kTelix[4] = {0x1A, 0x29, 0x2B, 0x2E};
    // The signature is checked before the sizes, so a 6150-byte file that starts with it is Telix.
    // A file shorter than 4 bytes never matches.
    if (got == 4 && std::memcmp(head, kTelix, 4) == 0) return FindType("telix");
    // Header plus slots: 150 + 100 × 60 = 6150, and 250 + 200 × 74 = 15050.
    if (size == 6150) return FindType("procomm");
    if (size == 15050) return FindType("procomm-plus");
    error = "cannot tell the type of " + (path.empty() ? std::string("the input") : path) + " (" +
            std::to_string(size) +
            " bytes and no Telix signature; Procomm files have 6150 bytes, Procomm Plus files 15050): "
            "give --from " +
            TypeNames(false);
    return nullptr;
}

// ---- Files

TempFile::TempFile() {
#ifdef _WIN32
    char dir[MAX_PATH + 1], name[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof dir, dir);
    // GetTempFileNameA creates the file. On any failure path_ stays empty, so the destructor
    // removes nothing.
    if (n > 0 && n < sizeof dir && GetTempFileNameA(dir, "dm", 0, name)) path_ = name;
#else
    std::error_code ec;
    std::string dir = std::filesystem::temp_directory_path(ec).string();
    if (ec || dir.empty()) dir = "/tmp";
    std::string templ = dir + "/dialmorph-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    // mkstemp creates a file with a unique name in place of XXXXXX. Only the name is kept; the
    // descriptor is closed at once and the file is reopened by path later.
    int fd = mkstemp(buf.data());
    if (fd >= 0) {
        close(fd);
        path_ = buf.data();
    }
#endif
}

TempFile::~TempFile() {
    if (!path_.empty()) std::remove(path_.c_str());
}

bool CopyStreamToFile(std::FILE* in, const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    // The 64 KiB buffer is static, so it does not sit on the stack.
    static char buf[1 << 16];
    bool ok = true;
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        if (std::fwrite(buf, 1, n, out) != n) {
            ok = false;
            break;
        }
    // fread returns 0 both at end of file and on error; ferror tells the two apart.
    if (std::ferror(in)) ok = false;
    // Buffered output is written at close, so a failing fclose is a failed copy too.
    if (std::fclose(out) != 0) ok = false;
    return ok;
}

// ---- Sessions and messages

Session::Session() {
    // The table is reset before the list is created. The destructor releases the block and
    // destroys the list before resetting, so no stale handle is left behind.
    ResetEntryTable();
    entryTable.entryList = portable::CreateList();
}

Session::~Session() {
    ReleaseTable();
    portable::DestroyList(entryTable.entryList);
    ResetEntryTable();
}

std::vector<DirEntry> CopyRecords() {
    std::vector<DirEntry> records;
    // Gives an empty vector when there is no block or no entries. The lock is held while EntryAt's
    // pointers are read.
    if (!entryTable.entryBlock || entryTable.entryCount <= 0) return records;
    TableLock lock;
    records.assign(EntryAt(0), EntryAt(0) + entryTable.entryCount);
    return records;
}

void ClearTable() {
    ListReset(entryTable.entryList);
    ReleaseTable();
}

bool StoreRecords(const std::vector<DirEntry>& records) {
    ClearTable();
    // The byte size must fit INT32_MAX before it is computed in 32 bits. The table is already
    // cleared when this returns false.
    if (records.size() > static_cast<size_t>(INT32_MAX) / kEntrySize) return false;
    uint32_t size = static_cast<uint32_t>(records.size()) * kEntrySize;
    entryTable.entryBlock = MemAlloc(size, true);
    if (!entryTable.entryBlock) return false;
    {
        TableLock lock;
        if (!records.empty()) std::memcpy(EntryAt(0), records.data(), size);
    }
    // One list item per record, with redraw off. The count is set only after all the items exist.
    ListSetRedraw(entryTable.entryList, false);
    for (size_t i = 0; i < records.size(); ++i) ListAddItem(entryTable.entryList);
    ListSetRedraw(entryTable.entryList, true);
    entryTable.entryCount = static_cast<int32_t>(records.size());
    return true;
}

// Two passes: the first finds each column's widest cell in UTF-8 characters, the second pads every
// cell but the last to that width plus 2. For rows {"ab","x"} and {"abcd","y"}, column 0 is 4 wide
// and the first line is "ab" then 4 spaces then "x". Trailing spaces, as from empty last cells,
// are cut. Returns false on a short write to stdout.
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

bool SetFileName(const std::string& path) {
    // fileName is a fixed 256-byte buffer, so the path plus its NUL must fit: at most 255 bytes.
    if (path.size() >= sizeof fileName) return false;
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return true;
}

bool IsWarning(int messageId) {
    // Only IDS_TOO_MANY_ENTRIES counts as a warning; every other message means failure.
    static constexpr int kWarnings[] = {IDS_TOO_MANY_ENTRIES};
    for (int id : kWarnings)
        if (messageId == id) return true;
    return false;
}

namespace {

// Keeps each message on one stderr line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

bool ReportMessages(const std::string& file, int reason) {
    bool failed = false;
    for (const portable::ShownMessage& m : portable::Messages()) {
        // When the caller passes a file and a nonzero system error, open and write failures print
        // the system's text for that file instead of the program's message.
        if (!file.empty() && reason != 0 && (m.id == IDS_UNABLE_TO_OPEN || m.id == IDS_WRITE_FAILED))
            std::fprintf(stderr, "dialmorph: %s: %s\n", file.c_str(), std::strerror(reason));
        else
            std::fprintf(stderr, "dialmorph: %s: %s\n", OneLine(m.caption).c_str(), OneLine(m.text).c_str());
        if (!IsWarning(m.id)) failed = true;
    }
    // Cleared so that the next step reports only its own messages.
    portable::ClearMessages();
    return failed;
}

std::string UnreadableReason(const std::string& path) {
    std::error_code ec;
    // Checked first because opening a directory for reading does not reliably fail. The empty
    // result means the file opened.
    if (std::filesystem::is_directory(path, ec)) return std::strerror(EISDIR);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::strerror(errno);
    std::fclose(f);
    return "";
}

// ---- Code pages

std::string Decode(const char* text, size_t length, CodePage cp) { return DecodeCodePage(text, length, cp); }

// Only "437" and "1252" are accepted; on false, cp is left unchanged.
bool ParseCodePage(const std::string& value, CodePage& cp) {
    if (value == "437")
        cp = CodePage::Cp437;
    else if (value == "1252")
        cp = CodePage::Cp1252;
    else
        return false;
    return true;
}

// For NUL-terminated text; the length comes from strlen.
std::string Decode(const char* text, CodePage cp) { return Decode(text, std::strlen(text), cp); }

}  // namespace cli
