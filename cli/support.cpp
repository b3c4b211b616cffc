#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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
    static const std::vector<DirectoryType> types = {
        {"procomm", ReadProcommFile, WriteProcommFile},
        {"procomm-plus", ReadProcommPlusFile, WriteProcommPlusFile},
        {"telix", ReadTelixFile, WriteTelixFile},
        {"text", ReadTextFile, nullptr},
    };
    return types;
}

const DirectoryType* FindType(const std::string& name) {
    for (const DirectoryType& t : DirectoryTypes())
        if (t.name == name) return &t;
    return nullptr;
}

std::string TypeNames(bool writable) {
    std::string names;
    for (const DirectoryType& t : DirectoryTypes()) {
        if (writable ? !t.write : !t.read) continue;
        if (!names.empty()) names += " | ";
        names += t.name;
    }
    return names;
}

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
    long size = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
    std::fclose(f);
    static const unsigned char kTelix[4] = {0x1A, 0x29, 0x2B, 0x2E};
    if (got == 4 && std::memcmp(head, kTelix, 4) == 0) return FindType("telix");
    if (size == 6150) return FindType("procomm");
    if (size == 15050) return FindType("procomm-plus");
    error = "cannot tell the type of " + (path.empty() ? std::string("the input") : path) + " (" +
            std::to_string(size) +
            " bytes and no Telix signature; Procomm files have 6150 bytes, Procomm Plus files 15050): "
            "give --from " + TypeNames(false);
    return nullptr;
}

// ---- Files

TempFile::TempFile() {
#ifdef _WIN32
    char dir[MAX_PATH + 1], name[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof dir, dir);
    if (n > 0 && n < sizeof dir && GetTempFileNameA(dir, "dm", 0, name)) path_ = name;
#else
    std::error_code ec;
    std::string dir = std::filesystem::temp_directory_path(ec).string();
    if (ec || dir.empty()) dir = "/tmp";
    std::string templ = dir + "/dialmorph-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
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
    static char buf[1 << 16];
    bool ok = true;
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        if (std::fwrite(buf, 1, n, out) != n) {
            ok = false;
            break;
        }
    if (std::ferror(in)) ok = false;
    if (std::fclose(out) != 0) ok = false;
    return ok;
}

// ---- Sessions and messages

Session::Session() {
    ResetEntryTable();
    entryTable.entryList = portable::CreateList();
    // Nobody reads the call log here; a big directory would only fill it.
    portable::List(entryTable.entryList).recordCalls = false;
}

Session::~Session() {
    ReleaseTable();
    portable::DestroyList(entryTable.entryList);
    ResetEntryTable();
}

std::vector<DirEntry> CopyRecords() {
    std::vector<DirEntry> records;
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
    if (records.size() > static_cast<size_t>(INT32_MAX) / kEntrySize) return false;
    uint32_t size = static_cast<uint32_t>(records.size()) * kEntrySize;
    entryTable.entryBlock = MemAlloc(size, true);
    if (!entryTable.entryBlock) return false;
    {
        TableLock lock;
        if (!records.empty()) std::memcpy(EntryAt(0), records.data(), size);
    }
    ListSetRedraw(entryTable.entryList, false);
    for (size_t i = 0; i < records.size(); ++i) ListAddItem(entryTable.entryList);
    ListSetRedraw(entryTable.entryList, true);
    entryTable.entryCount = static_cast<int32_t>(records.size());
    return true;
}

bool SetFileName(const std::string& path) {
    if (path.size() >= sizeof fileName) return false;
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return true;
}

bool IsWarning(const std::string& text) {
    static const int kWarnings[] = {IDS_TOO_MANY_ENTRIES};
    for (int id : kWarnings) {
        char buf[256];
        LoadText(id, buf, sizeof buf);
        if (text == buf) return true;
    }
    return false;
}

namespace {

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

bool ReportMessages(const std::string& file, int reason) {
    char unableToOpen[256], writeFailed[256];
    LoadText(IDS_UNABLE_TO_OPEN, unableToOpen, sizeof unableToOpen);
    LoadText(IDS_WRITE_FAILED, writeFailed, sizeof writeFailed);
    bool failed = false;
    for (const portable::ShownMessage& m : portable::Messages()) {
        if (!file.empty() && reason != 0 && (m.text == unableToOpen || m.text == writeFailed))
            std::fprintf(stderr, "dialmorph: %s: %s\n", file.c_str(), std::strerror(reason));
        else
            std::fprintf(stderr, "dialmorph: %s: %s\n", OneLine(m.caption).c_str(), OneLine(m.text).c_str());
        if (!IsWarning(m.text)) failed = true;
    }
    portable::ClearRecords();
    return failed;
}

std::string UnreadableReason(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::strerror(EISDIR);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::strerror(errno);
    std::fclose(f);
    return "";
}

// ---- Code pages

namespace {

// Unicode of the bytes 0x80-0xFF of code page 437 (the DOS character set the
// directory programs wrote).
constexpr uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Unicode of the bytes 0x80-0x9F of code page 1252; the five bytes it leaves
// undefined stay the C1 controls of the same number, as Windows maps them.
// 0xA0-0xFF are Latin-1.
constexpr uint16_t kCp1252C1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string Decode(const char* text, size_t length, CodePage cp) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80)
            out += static_cast<char>(b);
        else if (cp == CodePage::Cp437)
            AppendUtf8(out, kCp437High[b - 0x80]);
        else
            AppendUtf8(out, b < 0xA0 ? kCp1252C1[b - 0x80] : b);
    }
    return out;
}

bool ParseCodePage(const std::string& value, CodePage& cp) {
    if (value == "437")
        cp = CodePage::Cp437;
    else if (value == "1252")
        cp = CodePage::Cp1252;
    else
        return false;
    return true;
}

std::string Decode(const char* text, CodePage cp) { return Decode(text, std::strlen(text), cp); }

}  // namespace cli
