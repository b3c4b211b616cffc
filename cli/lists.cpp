// convert, merge and list where today's lists meet the DOS directories: the
// types on the command line, telling a list by its contents, going through
// WideEntry, DOSBox phone books, --dedupe and the report of what a target
// cannot keep.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "cli/bridge.h"
#include "formats/formats.h"
#include "formats/listexport.h"
#include "formats/phonebook.h"
#include "model/entrytable.h"
#include "model/sorting.h"
#include "model/wideconvert.h"
#include "platform/platform.h"

namespace cli {

const std::vector<ListType>& ListTypes() {
    // Our own CSV before the Guide's: its header is exact, the Guide's is
    // found by column names.  IcyTerm first: its [[addresses]] tables with an
    // address key would pass for SyncTERM sections.
    static const std::vector<ListType> types = {
        {"icyterm", ParseIcyTerm, WriteIcyTerm, LooksLikeIcyTerm},
        {"syncterm", ParseSyncTerm, WriteSyncTerm, LooksLikeSyncTerm},
        {"qodem", ParseQodem, WriteQodem, LooksLikeQodem},
        {"csv", ParseCsv, WriteCsv, LooksLikeCsv},
        {"bbsguide", ParseBbsGuide, nullptr, LooksLikeBbsGuide},
        {"json", ParseJson, WriteJson, LooksLikeJson},
    };
    return types;
}

const ListType* FindListType(const std::string& name) {
    for (const ListType& t : ListTypes())
        if (t.name == name) return &t;
    return nullptr;
}

std::string ListTypeNames(bool writable) {
    std::string names;
    for (const ListType& t : ListTypes())
        if (!writable || t.write) names += " | " + t.name;
    return names;
}

namespace {

// Characters of the phone field each DOS format keeps.
size_t PhoneWidth(const std::string& dosType) { return dosType == "procomm" ? 15 : 17; }
// Entries each DOS format holds; the rest are dropped by its writer with
// its warning, so they get no phone book number.
size_t Capacity(const std::string& dosType) {
    return dosType == "procomm" ? 100 : dosType == "procomm-plus" ? 200 : 32767;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && Lower(s.substr(s.size() - tail.size())) == tail;
}

// Standard input is read once, into a file that both families can read by
// name; stdin itself is pointed at that file, so the record path's own
// spooling of "-" still finds every byte.
const std::string* StdinPath() {
    static std::unique_ptr<TempFile> spool;
    if (!spool) {
        spool = std::make_unique<TempFile>();
        if (!spool->Ok() || !CopyStreamToFile(stdin, spool->Path()) ||
            !std::freopen(spool->Path().c_str(), "rb", stdin))
            return nullptr;
    }
    return &spool->Path();
}

std::string PathOf(const std::string& arg) {
    if (arg != "-") return arg;
    const std::string* p = StdinPath();
    return p ? *p : std::string();
}

// "NAME: REASON" for a file that could not be read, in the system's words
// where it has them, as the record path says it.
std::string CannotRead(const std::string& shown, const std::string& path) {
    std::string reason = UnreadableReason(path);
    return shown + ": " + (reason.empty() ? std::string("cannot read the file") : reason);
}

// Read as a stream, not sized by seeking: a folder or a FIFO has no size to
// seek to (a folder answered with 2^63 bytes, and the read ran out of memory).
bool ReadWhole(const std::string& path, std::string& bytes) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    bytes.clear();
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) bytes.reserve(std::filesystem::file_size(path, ec));
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) bytes.append(buf, n);
    bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}

// The type an INPUT is read as: a list type, or nullptr for the record path
// (which tells the DOS types apart itself).  -1 and a message printed, or 0.
int ResolveInput(const std::string& from, const std::string& arg, const ListType*& list) {
    list = nullptr;
    if (!from.empty()) {
        list = FindListType(from);
        if (list || (FindType(from) && FindType(from)->read)) return 0;
        UsageError("unknown --from type '" + from + "' (use " + TypeNames(false) + ")");
        return -1;
    }
    std::string path = PathOf(arg);
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;  // the record path says it cannot open the file
    std::string head(65536, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    in.clear();
    in.seekg(0, std::ios::end);
    auto size = static_cast<long long>(in.tellg());
    if (head.size() >= 4 && head.compare(0, 4, "\x1A\x29\x2B\x2E") == 0) return 0;  // Telix
    for (const ListType& t : ListTypes())
        if (t.looksLike(head)) {
            list = &t;
            return 0;
        }
    if (HasTextExtension(arg) || size == 6150 || size == 15050) return 0;
    // Last, the name: an empty syncterm.lst or list.json is still one.
    if (EndsWith(arg, ".lst"))
        list = FindListType("syncterm");
    else if (EndsWith(arg, ".json"))
        list = FindListType("json");
    else if (EndsWith(arg, ".csv"))
        list = FindListType("csv");
    else if (EndsWith(arg, ".toml"))
        list = FindListType("icyterm");
    return 0;
}

void PrintNotes(const std::string& where, const std::vector<ListNote>& notes, const std::vector<WideEntry>* entries) {
    constexpr size_t kShown = 10;
    for (size_t i = 0; i < notes.size() && i < kShown; ++i) {
        std::string at;
        if (notes[i].entry != ListNote::kFileNote && entries && notes[i].entry < entries->size())
            at = "entry " + std::to_string(notes[i].entry + 1) + " '" + (*entries)[notes[i].entry].name + "': ";
        std::fprintf(stderr, "dialmorph: %s: %s%s\n", where.c_str(), at.c_str(), notes[i].text.c_str());
    }
    if (notes.size() > kShown)
        std::fprintf(stderr, "dialmorph: %s: %zu more notes\n", where.c_str(), notes.size() - kShown);
}

// The phone book of --phonebook as read: its bytes and lines.
struct PhoneBookFile {
    bool given = false;
    std::string path;
    bool exists = false;
    std::string bytes;
    PhoneBookReadResult book;
};

int LoadPhoneBook(const Args& args, bool mustExist, PhoneBookFile& pb) {
    if (!args.Has("phonebook")) return 0;
    pb.given = true;
    pb.path = args.Value("phonebook");
    std::error_code ec;
    pb.exists = std::filesystem::exists(pb.path, ec);
    if (!pb.exists) {
        if (mustExist) return Failure(pb.path + ": the phone book does not exist");
        return 0;
    }
    if (!ReadWhole(pb.path, pb.bytes)) return Failure(CannotRead(pb.path, pb.path));
    pb.book = ParsePhoneBook(pb.bytes);
    for (const std::string& n : pb.book.notes) std::fprintf(stderr, "dialmorph: %s: %s\n", pb.path.c_str(), n.c_str());
    return 0;
}

// Reads one INPUT into `out` as wide entries.  `text` tells whether it was a
// text list.  0 or the exit status.
int LoadWide(const Args& args, const std::string& from, const std::string& arg, const ListType* list,
             const PhoneBookFile& pb, std::vector<WideEntry>& out, bool& text) {
    text = false;
    if (list) {
        std::string bytes;
        std::string path = PathOf(arg);
        if (!ReadWhole(path, bytes)) return Failure(CannotRead(arg == "-" ? "standard input" : arg, path));
        ListReadResult r = list->parse(bytes);
        bytes = std::string();
        std::string shown = arg == "-" ? "standard input" : arg;
        if (!r.ok) return Failure(shown + ": " + list->name + ": " + r.error);
        PrintNotes(shown, r.notes, &r.entries);
        if (out.empty()) {
            out = std::move(r.entries);  // no second array of entries
        } else {
            out.reserve(out.size() + r.entries.size());
            std::move(r.entries.begin(), r.entries.end(), std::back_inserter(out));
        }
        return 0;
    }
    std::string dosFrom = from;
    if (int status = LoadInput(args, dosFrom, arg, &text); status != kExitOk) return status;
    CodePage cp = CodePage::Cp437;
    ParseCodePage(args.Value("codepage", "437"), cp);
    auto byNumber = PhoneBookByNumber(pb.book.lines);
    {
        TableLock lock;
        out.reserve(out.size() + static_cast<size_t>(entryTable.entryCount));
        for (int32_t i = 0; i < entryTable.entryCount; ++i) {
            WideEntry w = WidenEntry(*EntryAt(i), cp);
            if (!byNumber.empty() && w.connection == "modem") {
                // DOSBox trims the dial string's blanks and compares exactly.
                std::string number = w.address;
                number.erase(0, number.find_first_not_of(' '));
                number.erase(number.find_last_not_of(' ') + 1);
                auto it = byNumber.find(number);
                std::string host;
                uint32_t port = 0;
                if (it != byNumber.end() && SplitHostPort(it->second, host, port)) {
                    w.connection = "telnet";
                    w.address = host;
                    w.port = port;
                    // The number is what the DOS entry dialled; a way back
                    // to DOS looks it up again.
                }
            }
            out.push_back(std::move(w));
        }
    }
    ClearTable();
    return 0;
}

// ---- Sorting wide entries the way the Sort menu sorts records

// The records' own sort, so that a list sorts exactly as a directory does:
// each entry goes in as a record carrying its index in the reserved bytes.
bool SortWide(std::vector<WideEntry>& entries, int key, CodePage cp) {
    std::vector<DirEntry> records;
    records.reserve(entries.size());
    std::vector<std::string> ignored;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        ignored.clear();
        DirEntry e = NarrowEntry(entries[i], cp, DialString(entries[i]), 17, ignored);
        std::memcpy(e.reserved, &i, sizeof i);
        records.push_back(e);
    }
    if (!StoreRecords(records)) return false;
    SortEntries(key);
    records = CopyRecords();
    ClearTable();
    std::vector<WideEntry> sorted;
    sorted.reserve(entries.size());
    for (const DirEntry& e : records) {
        uint32_t i;
        std::memcpy(&i, e.reserved, sizeof i);
        sorted.push_back(std::move(entries[i]));
    }
    entries.swap(sorted);
    return true;
}

// ---- --dedupe

std::string DedupeKey(const WideEntry& w) {
    if (w.connection == "modem") return "modem|" + w.address;
    return w.connection + "|" + Lower(w.address) + "|" + std::to_string(w.port ? w.port : UsualPort(w.connection));
}

template <typename T, typename KeyOf>
size_t DropDuplicates(std::vector<T>& items, KeyOf keyOf) {
    std::set<std::string> seen;
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (seen.insert(keyOf(items[i])).second) {
            if (kept != i) items[kept] = std::move(items[i]);
            ++kept;
        }
    size_t dropped = items.size() - kept;
    items.resize(kept);
    return dropped;
}

void SayDropped(size_t dropped) {
    std::fprintf(stderr,
                 "dialmorph: merge: %zu duplicate %s dropped (same connection, address and port as an earlier one)\n",
                 dropped, dropped == 1 ? "entry" : "entries");
}

// ---- Writing

// Saves `bytes` as OUTPUT: standard output for "-", else replaced atomically.
int SaveBytes(const std::string& output, const std::string& bytes) {
    if (output == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
            return Failure("writing to standard output failed");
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

// What the report prints for each entry that loses something, and the summary.
// `moves` (may be empty) tells where an entry's address went; that is no
// loss, so such an entry still counts as keeping everything.
void PrintReport(const std::string& toName, const std::vector<WideEntry>& entries,
                 const std::vector<std::vector<std::string>>& losses, const std::vector<std::string>& moves,
                 size_t leftOut, std::FILE* out) {
    std::string text;
    size_t lossy = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        bool moved = i < moves.size() && !moves[i].empty();
        if (losses[i].empty() && !moved) continue;
        lossy += !losses[i].empty();
        text += std::to_string(i + 1) + " '" + entries[i].name + "': ";
        std::string words = moved ? moves[i] : "";
        for (const std::string& l : losses[i]) words += (words.empty() ? "" : "; ") + l;
        text += words + "\n";
    }
    text += "summary: " + std::to_string(entries.size()) + (entries.size() == 1 ? " entry" : " entries") + " to " +
            toName + ": " + std::to_string(entries.size() - lossy) + " keep everything, " +
            std::to_string(lossy - leftOut) + " lose something, " + std::to_string(leftOut) + " left out\n";
    std::fwrite(text.data(), 1, text.size(), out);
}

std::FILE* ReportStream(const Args& args, const std::string& output) {
    return !args.Has("dry-run") && output == "-" ? stderr : stdout;
}

int WriteList(const Args& args, const ListType& to, std::vector<WideEntry>& entries, const std::string& output) {
    CodePage cp = CodePage::Cp437;
    ParseCodePage(args.Value("codepage", "437"), cp);
    if (int key = SortKeyOf(args); key > 0 && !SortWide(entries, key, cp))
        return Failure("out of memory for " + std::to_string(entries.size()) + " entries");
    if (to.write != WriteCsv && to.write != WriteJson) {
        // The DOS date text is kept for our own lists, which print it; another
        // list has the date itself, and loses nothing when the text is the date.
        for (WideEntry& w : entries)
            std::erase_if(w.extras, [&w](const auto& kv) {
                return kv.first == kDosLastCallKey && !w.lastCall.empty() && DateOfDosText(kv.second) == w.lastCall;
            });
    }
    ListWriteResult r = to.write(entries);
    if (!r.ok) return Failure(to.name + ": " + r.error);
    if (args.Has("report")) {
        std::vector<std::vector<std::string>> losses(entries.size());
        std::FILE* out = ReportStream(args, output);
        for (const ListNote& n : r.notes) {
            if (n.entry < entries.size())
                losses[n.entry].push_back(n.text);
            else
                std::fprintf(out, "file: %s\n", n.text.c_str());
        }
        PrintReport(to.name, entries, losses, {}, 0, out);
        if (std::fflush(out) != 0) return Failure("writing the report failed");
    } else {
        std::set<size_t> lossy;
        for (const ListNote& n : r.notes)
            if (n.entry < entries.size()) lossy.insert(n.entry);
        if (!lossy.empty())
            std::fprintf(
                stderr, "dialmorph: %s: %zu %s (--report tells what)\n", to.name.c_str(), lossy.size(),
                lossy.size() == 1 ? "entry is changed or loses something" : "entries are changed or lose something");
        for (const ListNote& n : r.notes)
            if (n.entry >= entries.size()) std::fprintf(stderr, "dialmorph: %s: %s\n", to.name.c_str(), n.text.c_str());
    }
    if (args.Has("dry-run")) return kExitOk;
    return SaveBytes(output, r.bytes);
}

// Turns the wide entries into the session's table for a DOS type, filling
// the phone book on the way; then the record path sorts, reports and writes.
int WriteDos(const Args& args, const DirectoryType& to, std::vector<WideEntry>& entries, PhoneBookFile& pb,
             const std::string& output, WriteDosFn writeDos) {
    CodePage cp = CodePage::Cp437;
    ParseCodePage(args.Value("codepage", "437"), cp);
    // Sorted here already, so that the report's numbers and the entries the
    // format has room for are those of the file; the record path's own sort
    // then keeps this order (it is stable and uses the same key).
    if (int key = SortKeyOf(args); key > 0 && !SortWide(entries, key, cp))
        return Failure("out of memory for " + std::to_string(entries.size()) + " entries");
    size_t width = PhoneWidth(to.name);
    size_t room = Capacity(to.name);
    PhoneBookPlan plan(pb.book.lines, width);
    for (const WideEntry& w : entries)
        if (w.connection == "modem") plan.Reserve(w.address);

    std::vector<DirEntry> records;
    records.reserve(entries.size());
    std::vector<std::vector<std::string>> losses(entries.size());
    std::vector<std::string> moves(entries.size());
    std::map<std::string, size_t> leftOut;
    size_t cut = 0, leftOutCount = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const WideEntry& w = entries[i];
        if (!ModemCanDial(w.connection)) {
            ++leftOut[w.connection];
            ++leftOutCount;
            losses[i].push_back("left out: DOSBox's modem cannot dial " + w.connection + " (" + DialString(w) + ")");
            continue;
        }
        std::string phone = DialString(w);
        bool written = records.size() < room;
        // A phone book line is two blank-separated words: an address that is
        // empty or holds a blank cannot be one.
        bool bookable = !w.address.empty() && w.address.find_first_of(" \t\r\n\v\f") == std::string::npos;
        if (w.connection != "modem" && pb.given && written && !bookable)
            losses[i].push_back("address '" + phone + "' cannot go into a phone book");
        if (w.connection != "modem" && pb.given && written && bookable) {
            std::string number = plan.NumberFor(w.address, w.port);
            if (!number.empty()) {
                moves[i] = "address " + phone + " goes to the phone book as " + number;
                phone = number;
            }
        } else if (w.connection != "modem" && written && EncodeCodePage(phone, cp).size() > width) {
            ++cut;
        }
        if (w.connection == "raw") losses[i].push_back("connection raw becomes telnet (an address in the phone field)");
        records.push_back(NarrowEntry(w, cp, phone, width, losses[i]));
    }

    if (args.Has("report")) {
        std::FILE* out = ReportStream(args, output);
        PrintReport("DOS records (" + to.name + ")", entries, losses, moves, leftOutCount, out);
        if (std::fflush(out) != 0) return Failure("writing the report failed");
    }
    size_t otherLosses = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t told = 0;  // cut addresses and left-out entries have warnings of their own
        for (const std::string& l : losses[i]) told += l.rfind("address '", 0) == 0 || l.rfind("left out:", 0) == 0;
        otherLosses += losses[i].size() > told;
    }
    if (otherLosses && !args.Has("report"))
        std::fprintf(stderr, "dialmorph: %s: %zu %s something a DOS entry has no place for (--report tells what)\n",
                     to.name.c_str(), otherLosses, otherLosses == 1 ? "entry loses" : "entries lose");
    if (cut)
        std::fprintf(stderr,
                     "dialmorph: %s: %zu %s longer than the phone field (%zu characters) and %s cut; "
                     "--phonebook FILE keeps them\n",
                     to.name.c_str(), cut, cut == 1 ? "address is" : "addresses are", width, cut == 1 ? "is" : "are");
    if (leftOutCount) {
        std::string which;
        for (const auto& [conn, n] : leftOut) which += (which.empty() ? "" : ", ") + conn + " " + std::to_string(n);
        std::fprintf(stderr,
                     "dialmorph: %s: %zu %s left out: DOSBox's modem dials only telnet and raw addresses (%s)\n",
                     to.name.c_str(), leftOutCount, leftOutCount == 1 ? "entry is" : "entries are", which.c_str());
    }

    // The phone book first: a book with a line too many harms nothing, a
    // directory dialling numbers no book has would.
    if (pb.given && !args.Has("dry-run") && (!plan.Added().empty() || !pb.exists)) {
        if (int status = SaveBytes(pb.path, AppendPhoneBook(pb.bytes, plan.Added())); status != kExitOk) return status;
    }
    entries.clear();
    entries.shrink_to_fit();
    if (!StoreRecords(records)) return Failure("out of memory for " + std::to_string(records.size()) + " entries");
    records.clear();
    records.shrink_to_fit();
    return writeDos(args, to, output);
}

// Checks --to, --sort and --codepage; "" when sound.  One of `list`/`dos` is set.
std::string CheckTarget(const Args& args, const ListType*& list, const DirectoryType*& dos) {
    list = nullptr;
    dos = nullptr;
    std::string names = TypeNames(true);
    if (!args.Has("to")) return "needs --to TYPE (" + names + ")";
    std::string to = args.Value("to");
    list = FindListType(to);
    if (list && !list->write) return "cannot write " + to + " (it is read only; use " + names + ")";
    if (!list) {
        dos = FindType(to);
        if (!dos || !dos->write) return "unknown --to type '" + to + "' (use " + names + ")";
    }
    if (SortKeyOf(args) < 0)
        return "unknown --sort key '" + args.Value("sort") +
               "' (use name | phone | lastcall | calls | baud | protocol)";
    CodePage cp;
    if (!ParseCodePage(args.Value("codepage", "437"), cp)) return "--codepage must be 437 or 1252";
    return "";
}

int Finish(const Args& args, const ListType* list, const DirectoryType* dos, std::vector<WideEntry>& entries,
           PhoneBookFile& pb, const std::string& output, WriteDosFn writeDos) {
    if (list) return WriteList(args, *list, entries, output);
    return WriteDos(args, *dos, entries, pb, output, writeDos);
}

}  // namespace

namespace {

int PhoneBookNeedsAList() {
    return UsageError("--phonebook is for a conversion between a DOS directory and a list (" +
                      ListTypeNames(false).substr(3) + ")");
}

}  // namespace

int BridgeConvert(const Args& args, WriteDosFn writeDos) {
    bool dryRun = args.Has("dry-run");
    if (args.positional.size() != 2 && !(dryRun && args.positional.size() == 1)) return -1;
    const ListType* fromList = nullptr;
    if (ResolveInput(args.Value("from"), args.positional[0], fromList) < 0) return kExitUsage;
    const ListType* toList = FindListType(args.Value("to"));
    if ((!fromList && !toList) || (fromList && toList && args.Has("phonebook")))
        return args.Has("phonebook") ? PhoneBookNeedsAList() : -1;
    const DirectoryType* toDos = nullptr;
    if (std::string error = CheckTarget(args, toList, toDos); !error.empty()) return UsageError("convert " + error);
    Session session;
    PhoneBookFile pb;
    if (int status = LoadPhoneBook(args, toList != nullptr, pb); status != 0) return status;
    std::vector<WideEntry> entries;
    bool text = false;
    if (int status = LoadWide(args, args.Value("from"), args.positional[0], fromList, pb, entries, text); status != 0)
        return status;
    if (HasTextFieldOptions(args) && !text)
        return UsageError("--name, --phone, --baud and --sample are for a text INPUT only");
    return Finish(args, toList, toDos, entries, pb, args.positional.size() == 2 ? args.positional[1] : "", writeDos);
}

int BridgeMerge(const Args& args, WriteDosFn writeDos) {
    if (args.positional.size() < 2) return -1;
    std::vector<std::string> inputs(args.positional.begin() + 1, args.positional.end());
    if (std::count(inputs.begin(), inputs.end(), "-") > 1) return -1;
    std::vector<std::string> from = args.All("from");
    if (from.size() == 1) from.assign(inputs.size(), from[0]);
    if (!from.empty() && from.size() != inputs.size()) return -1;
    if (from.empty()) from.assign(inputs.size(), "");

    const ListType* toList = nullptr;
    const DirectoryType* toDos = nullptr;
    std::string targetError = CheckTarget(args, toList, toDos);
    std::vector<const ListType*> lists(inputs.size());
    bool anyList = false, allLists = true;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (ResolveInput(from[i], inputs[i], lists[i]) < 0) return kExitUsage;
        anyList = anyList || lists[i];
        allLists = allLists && lists[i];
    }
    if (allLists && toList && args.Has("phonebook")) return PhoneBookNeedsAList();
    if (!anyList && !toList) return args.Has("phonebook") ? PhoneBookNeedsAList() : -1;
    if (!targetError.empty()) return UsageError("merge " + targetError);

    Session session;
    PhoneBookFile pb;
    if (int status = LoadPhoneBook(args, toList != nullptr, pb); status != 0) return status;
    std::vector<WideEntry> entries;
    bool anyText = false;
    for (size_t i = 0; i < inputs.size(); ++i) {
        bool text = false;
        if (int status = LoadWide(args, from[i], inputs[i], lists[i], pb, entries, text); status != 0) return status;
        anyText = anyText || text;
    }
    if (HasTextFieldOptions(args) && !anyText)
        return UsageError("--name, --phone, --baud and --sample are for a text INPUT only");
    if (args.Has("dedupe")) SayDropped(DropDuplicates(entries, DedupeKey));
    return Finish(args, toList, toDos, entries, pb, args.positional[0], writeDos);
}

void DedupeRecords(std::vector<DirEntry>& records) {
    // The key of a record is the key of its wide entry; the code page does
    // not matter for equality, decoding being one-to-one.
    SayDropped(DropDuplicates(records, [](const DirEntry& e) { return DedupeKey(WidenEntry(e, CodePage::Cp437)); }));
}

// ---- list

namespace {

bool Put(const std::string& s) { return std::fwrite(s.data(), 1, s.size(), stdout) == s.size(); }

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

bool PrintWideRows(const std::vector<WideEntry>& entries, bool json) {
    if (!json) {
        if (!Put(CsvHeader())) return false;
        for (const WideEntry& w : entries)
            if (!Put(CsvLine(w))) return false;
        return true;
    }
    for (size_t i = 0; i < entries.size(); ++i)
        if (!Put(JsonBefore(i) + JsonObject(entries[i]))) return false;
    return Put(JsonClose(entries.size()));
}

}  // namespace

bool PrintRecordRows(CodePage cp, bool json) {
    TableLock lock;
    int32_t n = entryTable.entryBlock ? entryTable.entryCount : 0;
    if (!json && !Put(CsvHeader())) return false;
    for (int32_t i = 0; i < n; ++i) {
        WideEntry w = WidenEntry(*EntryAt(i), cp);
        if (!Put(json ? JsonBefore(static_cast<size_t>(i)) + JsonObject(w) : CsvLine(w))) return false;
    }
    return !json || Put(JsonClose(static_cast<size_t>(n)));
}

int BridgeList(const Args& args) {
    if (args.positional.size() != 1) return -1;
    const ListType* list = nullptr;
    if (ResolveInput(args.Value("from"), args.positional[0], list) < 0) return kExitUsage;
    if (!list) return -1;
    if (args.Has("json") && args.Has("csv")) return UsageError("list takes --json or --csv, not both");
    if (HasTextFieldOptions(args)) return UsageError("--name, --phone, --baud and --sample are for a text INPUT only");
    std::vector<WideEntry> entries;
    bool text = false;
    PhoneBookFile none;
    if (int status = LoadWide(args, "", args.positional[0], list, none, entries, text); status != 0) return status;
    bool ok = args.Has("json") || args.Has("csv") ? PrintWideRows(entries, args.Has("json")) : PrintWideTable(entries);
    return ok && std::fflush(stdout) == 0 ? kExitOk : Failure("writing to standard output failed");
}

}  // namespace cli
