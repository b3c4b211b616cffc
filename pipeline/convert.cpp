// A conversion: the entries of every input -> dedupe -> sort -> phone book ->
// narrow -> write, all as values.  Between DOS types the records go through
// untouched, so the output is byte-exact; as soon as a list is on either side
// every entry is a wide entry until the writer.
#include <algorithm>
#include <map>
#include <set>

#include "formats/lists/listexport.h"
#include "formats/lists/phonebook.h"
#include "model/sorting.h"
#include "formats/lists/listutil.h"
#include "model/wideconvert.h"
#include "pipeline/pipeline.h"
#include "resources/stringids.h"

namespace dialmorph {

namespace {

int SortCommand(SortKey key) {
    switch (key) {
    case SortKey::Name: return kSortByName;
    case SortKey::Phone: return kSortByPhone;
    case SortKey::LastCall: return kSortByLastCall;
    case SortKey::Calls: return kSortByTotalCalls;
    case SortKey::Baud: return kSortByBaudRate;
    case SortKey::Protocol: return kSortByProtocol;
    case SortKey::None: break;
    }
    return 0;
}

// ---- --dedupe

std::string DedupeKey(const WideEntry& w) {
    if (w.connection == "modem") return "modem|" + w.address;
    return w.connection + "|" + lists::Lower(w.address) + "|" + std::to_string(w.port ? w.port : UsualPort(w.connection));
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

std::string DroppedWords(size_t dropped) {
    return "merge: " + std::to_string(dropped) + (dropped == 1 ? " duplicate entry" : " duplicate entries") +
           " dropped (same connection, address and port as an earlier one)";
}

// ---- Sorting wide entries

// A list sorts exactly as a directory does: by the record each entry would
// become, compared by the Sort menu's own comparator -- as indices, so the
// wide entries move once and no table is touched.
void SortWide(std::vector<WideEntry>& entries, int key, CodePage cp, std::vector<bool>* alongside = nullptr) {
    std::vector<DirEntry> keys;
    keys.reserve(entries.size());
    std::vector<std::string> ignored;
    for (const WideEntry& w : entries) {
        ignored.clear();
        keys.push_back(NarrowEntry(w, cp, DialString(w), kTelixPhoneWidth, ignored));
    }
    std::vector<uint32_t> order = SortOrder(keys.data(), static_cast<uint32_t>(keys.size()), key);
    std::vector<WideEntry> sorted;
    sorted.reserve(entries.size());
    for (uint32_t i : order) sorted.push_back(std::move(entries[i]));
    entries.swap(sorted);
    if (alongside) {
        std::vector<bool> flags;
        flags.reserve(order.size());
        for (uint32_t i : order) flags.push_back((*alongside)[i]);
        alongside->swap(flags);
    }
}

// ---- The report of a list conversion

// One line for each entry that loses something, and the summary.  `moves`
// (may be empty) tells where an entry's address went; that is no loss, so
// such an entry still counts as keeping everything.
std::string ListReport(const std::string& toName, const std::vector<WideEntry>& entries,
                       const std::vector<std::vector<std::string>>& losses, const std::vector<std::string>& moves,
                       size_t leftOut) {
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
    return text;
}

// A DOS field is one line of a fixed-width screen: a line break or another
// control character from a list would break the line the DOS program draws.
// They become blanks.  (Our own CSV and JSON carry DOS records byte for byte,
// control bytes a DOS file held included, and keep them.)
bool IsControlByte(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool HasControls(const WideEntry& w) {
    for (const std::string* text : {&w.name, &w.password, &w.script})
        if (std::any_of(text->begin(), text->end(), IsControlByte)) return true;
    return false;
}

void BlankControls(WideEntry& w, std::vector<std::string>& losses) {
    auto blank = [&losses](std::string& text, const char* label) {
        size_t replaced = 0;
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                c = ' ';
                ++replaced;
            }
        if (replaced)
            losses.push_back(std::string(label) + ": " + std::to_string(replaced) +
                             (replaced == 1 ? " line break or control character becomes a blank"
                                            : " line breaks or control characters become blanks"));
    };
    blank(w.name, "name");
    blank(w.password, "password");
    blank(w.script, "script");
}

// ---- Writing

struct Conversion {
    const TypeInfo& to;
    const ConvertOptions& options;
    Converted& out;

    void Warn(std::string text) { out.messages.push_back({Message::Warning, std::move(text)}); }
    void Tell(std::string text) { out.messages.push_back({Message::Report, std::move(text)}); }

    // The warning for entries beyond what the format holds: the desktop
    // program's, and which of them were dropped.
    void WarnDropped(size_t written, size_t dropped) {
        if (!dropped) return;
        Warn(DesignMessage(to.writeCaption, IDS_TOO_MANY_ENTRIES));
        const std::string first = std::to_string(written + 1), last = std::to_string(written + dropped);
        Warn(std::string(to.name) + ": " + std::to_string(written) + " entries written, " + std::to_string(dropped) +
             " dropped from the end (" + (dropped == 1 ? "entry " + first : "entries " + first + " to " + last) + ")");
    }

    // Records as a directory, record to record: sorted, their losses told,
    // built.
    Status WriteRecords(std::vector<DirEntry>& records) {
        if (int key = SortCommand(options.sort))
            SortRecords(records.data(), static_cast<uint32_t>(records.size()), key);
        if (options.report) {
            std::string text;
            if (Status s = DirectoryLossReport(records, to, options.codePage, text); !s.ok()) return s;
            Tell(std::move(text));
        } else {
            // What the report would tell is counted anyway, so that a loss is
            // never silent.
            std::vector<std::string> words;
            size_t written = 0;
            if (Status s = DirectoryLosses(records, to, options.codePage, words, written, false); !s.ok()) return s;
            size_t lossy = 0;
            for (size_t i = 0; i < written; ++i) lossy += !words[i].empty();
            if (lossy)
                Warn(std::string(to.name) + ": " + std::to_string(lossy) +
                     (lossy == 1 ? " entry loses something" : " entries lose something") + " (--report tells what)");
        }
        DirectoryWrite w = to.buildDirectory(records);
        out.written = records.size() - w.dropped;
        WarnDropped(out.written, w.dropped);
        out.bytes = std::move(w.bytes);
        return {};
    }

    Status WriteList(std::vector<WideEntry>& entries) {
        if (int key = SortCommand(options.sort)) SortWide(entries, key, options.codePage);
        if (to.writeList != WriteCsv && to.writeList != WriteJson) {
            // The DOS date text is kept for our own lists, which print it;
            // another list has the date itself, and loses nothing when the
            // text is the date.
            for (WideEntry& w : entries)
                std::erase_if(w.extras, [&w](const auto& kv) {
                    return kv.first == kDosLastCallKey && !w.lastCall.empty() && DateOfDosText(kv.second) == w.lastCall;
                });
        }
        ListWriteResult r = to.writeList(entries);
        if (!r.ok) return Status::Fail(std::string(to.name) + ": " + r.error);
        const std::string name(to.name);
        if (options.report) {
            std::vector<std::vector<std::string>> losses(entries.size());
            std::string fileNotes;
            for (const ListNote& n : r.notes) {
                if (n.entry < entries.size())
                    losses[n.entry].push_back(n.text);
                else
                    fileNotes += "file: " + n.text + "\n";
            }
            Tell(fileNotes + ListReport(name, entries, losses, {}, 0));
        } else {
            std::set<size_t> lossy;
            for (const ListNote& n : r.notes)
                if (n.entry < entries.size()) lossy.insert(n.entry);
            if (!lossy.empty())
                Warn(name + ": " + std::to_string(lossy.size()) +
                     (lossy.size() == 1 ? " entry is changed or loses something"
                                        : " entries are changed or lose something") +
                     " (--report tells what)");
            for (const ListNote& n : r.notes)
                if (n.entry >= entries.size()) Warn(name + ": " + n.text);
        }
        out.written = entries.size();
        out.bytes = std::move(r.bytes);
        return {};
    }

    // Wide entries into a directory: what DOSBox can dial, numbers from the
    // phone book for the addresses, every entry narrowed to a record, then
    // built -- with one report in the entries' own numbering.
    Status WriteDirectory(std::vector<WideEntry>& entries, std::vector<bool> keepsControls) {
        const CodePage cp = options.codePage;
        // Sorted here, so that the report's numbers and the entries the format
        // has room for are those of the file.
        if (int key = SortCommand(options.sort)) SortWide(entries, key, cp, &keepsControls);
        const size_t width = to.phoneWidth;
        const size_t room = to.capacity;
        PhoneBookReadResult book = ParsePhoneBook(options.phoneBookBytes);
        PhoneBookPlan plan(book.lines, width);
        for (const WideEntry& w : entries)
            if (w.connection == "modem") plan.Reserve(w.address);

        std::vector<DirEntry> records;
        std::vector<size_t> entryOf;  // record -> entry
        records.reserve(entries.size());
        std::vector<std::vector<std::string>> losses(entries.size());
        std::vector<std::string> moves(entries.size());
        std::vector<bool> leftOutEntry(entries.size());
        std::map<std::string, size_t> leftOut;
        size_t leftOutCount = 0, undialable = 0, tooLong = 0, unnumbered = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            const WideEntry& w = entries[i];
            DosDial dial = DialForDos(w);
            for (const std::string& n : dial.notes) moves[i] += (moves[i].empty() ? "" : "; ") + n;
            if (!ModemCanDial(dial.connection)) {
                ++leftOut[dial.connection];
                ++leftOutCount;
                leftOutEntry[i] = true;
                losses[i].push_back("left out: DOSBox's modem cannot dial " + dial.connection + " (" + DialString(w) +
                                    ")");
                continue;
            }
            if (!dial.dialable) {
                ++undialable;
                ++leftOutCount;
                leftOutEntry[i] = true;
                losses[i].push_back("left out: DOSBox's modem cannot dial it: " + dial.why);
                continue;
            }
            std::string phone = dial.text;
            const bool network = dial.connection != "modem";
            const bool written = records.size() < room;
            if (network && written && options.phoneBook) {
                std::string number = plan.NumberFor(dial.host, dial.port);
                if (number.empty()) {
                    ++unnumbered;
                    losses[i].push_back("no phone book number is left for " + phone + "; written without a number");
                } else {
                    moves[i] += std::string(moves[i].empty() ? "" : "; ") + "address " + phone +
                                " goes to the phone book as " + number;
                }
                phone = number;
            } else if (network && written && EncodeCodePage(phone, cp).size() > width) {
                // A cut address would dial another machine, or the right one
                // on the wrong port: the entry goes in without a number.
                ++tooLong;
                losses[i].push_back("address '" + phone + "' does not fit the phone field (" + std::to_string(width) +
                                    " characters); written without a number");
                phone.clear();
            }
            entryOf.push_back(i);
            if (!written) {
                // Beyond what the format holds: counted, never made.
                records.emplace_back();
                continue;
            }
            if (dial.connection == "raw")
                losses[i].push_back("connection raw becomes telnet (an address in the phone field)");
            if (dial.connection == w.connection && (keepsControls[i] || !HasControls(w))) {
                records.push_back(NarrowEntry(w, cp, phone, width, losses[i]));
            } else {
                WideEntry narrowed = w;
                narrowed.connection = dial.connection;
                if (!keepsControls[i]) BlankControls(narrowed, losses[i]);
                records.push_back(NarrowEntry(narrowed, cp, phone, width, losses[i]));
            }
        }

        // What the DOS format itself loses of each record, told with the entry.
        std::vector<std::string> dosWords;
        size_t written = 0;
        if (Status s = DirectoryLosses(records, to, cp, dosWords, written, options.report); !s.ok()) return s;
        for (size_t r = 0; r < written; ++r)
            if (!dosWords[r].empty()) losses[entryOf[r]].push_back(dosWords[r]);
        std::vector<bool> dropped(entries.size());
        for (size_t r = written; r < records.size(); ++r) dropped[entryOf[r]] = true;

        const std::string name(to.name);
        if (options.report) {
            std::string text;
            size_t lossy = 0, notWritten = records.size() - written;
            for (size_t i = 0; i < entries.size(); ++i) {
                if (dropped[i]) continue;
                const bool moved = !moves[i].empty();
                if (losses[i].empty() && !moved) continue;
                lossy += !losses[i].empty() && !leftOutEntry[i];
                std::string words = moves[i];
                for (const std::string& l : losses[i]) words += (words.empty() ? "" : "; ") + l;
                text += std::to_string(i + 1) + " '" + entries[i].name + "': " + words + "\n";
            }
            if (notWritten)
                text += std::to_string(notWritten) + (notWritten == 1 ? " entry is" : " entries are") +
                        " not written: a " + name + " file holds " + std::to_string(room) + " entries\n";
            text += "summary: " + std::to_string(entries.size()) + (entries.size() == 1 ? " entry" : " entries") +
                    " to DOS records (" + name +
                    "): " + std::to_string(entries.size() - lossy - leftOutCount - notWritten) + " keep everything, " +
                    std::to_string(lossy) + " lose something, " + std::to_string(leftOutCount) + " left out, " +
                    std::to_string(notWritten) + " not written\n";
            Tell(std::move(text));
        }
        size_t otherLosses = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (dropped[i] || leftOutEntry[i]) continue;
            size_t told = 0;  // addresses without a number have warnings of their own
            for (const std::string& l : losses[i])
                told += l.rfind("address '", 0) == 0 || l.rfind("no phone book number", 0) == 0;
            otherLosses += losses[i].size() > told;
        }
        if (otherLosses && !options.report)
            Warn(name + ": " + std::to_string(otherLosses) + (otherLosses == 1 ? " entry loses" : " entries lose") +
                 " something a DOS entry has no place for (--report tells what)");
        if (tooLong)
            Warn(name + ": " + std::to_string(tooLong) + (tooLong == 1 ? " address does" : " addresses do") +
                 " not fit the phone field (" + std::to_string(width) + " characters) and " +
                 (tooLong == 1 ? "its entry is" : "their entries are") +
                 " written without a number; --phonebook FILE keeps them");
        if (unnumbered)
            Warn(name + ": " + std::to_string(unnumbered) + (unnumbered == 1 ? " entry" : " entries") +
                 " got no phone book number: every number a DOS phone field holds is used (--report names each)");
        if (leftOutCount - undialable) {
            std::string which;
            for (const auto& [conn, n] : leftOut) which += (which.empty() ? "" : ", ") + conn + " " + std::to_string(n);
            const size_t n = leftOutCount - undialable;
            Warn(name + ": " + std::to_string(n) + (n == 1 ? " entry is" : " entries are") +
                 " left out: DOSBox's modem dials only telnet and raw addresses (" + which + ")");
        }
        if (undialable)
            Warn(name + ": " + std::to_string(undialable) + (undialable == 1 ? " entry is" : " entries are") +
                 " left out: DOSBox's modem cannot dial " + (undialable == 1 ? "its address" : "their addresses") +
                 " (--report names each)");
        if (options.phoneBook && (!plan.Added().empty() || !options.phoneBookExists)) {
            out.writePhoneBook = true;
            out.phoneBookBytes = AppendPhoneBook(options.phoneBookBytes, plan.Added());
        }
        entries.clear();
        entries.shrink_to_fit();
        DirectoryWrite w = to.buildDirectory(records);
        out.written = records.size() - w.dropped;
        WarnDropped(out.written, w.dropped);
        out.bytes = std::move(w.bytes);
        return {};
    }
};

}  // namespace

Status Convert(std::vector<Entries> inputs, const TypeInfo& to, const ConvertOptions& options, Converted& out) {
    out = Converted{};
    if (!to.CanWrite()) return Status::Misuse("cannot write " + std::string(to.name));
    Conversion c{to, options, out};
    bool allRecords = to.family != Family::List;
    for (const Entries& in : inputs) allRecords = allRecords && in.HasRecords();

    if (allRecords) {
        // DOS to DOS: record to record, byte for byte.
        std::vector<DirEntry> records;
        if (inputs.size() == 1) {
            records = std::move(inputs[0].records);
        } else {
            for (Entries& in : inputs) records.insert(records.end(), in.records.begin(), in.records.end());
        }
        inputs.clear();
        if (options.dedupe) {
            // The key of a record is the key of its wide entry; the code page
            // does not matter for equality, decoding being one-to-one.
            size_t dropped =
                DropDuplicates(records, [](const DirEntry& e) { return DedupeKey(WidenEntry(e, CodePage::Cp437)); });
            c.Warn(DroppedWords(dropped));
        }
        return c.WriteRecords(records);
    }

    std::unordered_map<std::string, std::string> byNumber;
    if (options.phoneBook) byNumber = PhoneBookByNumber(ParsePhoneBook(options.phoneBookBytes).lines);
    std::vector<WideEntry> entries;
    std::vector<bool> keepsControls;  // entries that carry a DOS record's own bytes
    for (Entries& in : inputs) {
        const bool keeps = in.HasRecords() || in.type->writeList == WriteCsv || in.type->writeList == WriteJson;
        if (entries.empty() && !in.HasRecords())
            entries = std::move(in.wide);  // no second array of entries
        else
            AppendWide(in, options.codePage, byNumber, entries);
        // Our CSV and JSON print the port as a number: a list that named none
        // means the connection's usual one, never port 0.  (A DOS phone field
        // without a port stays so, to come back exactly.)
        if (!in.HasRecords() && (to.writeList == WriteCsv || to.writeList == WriteJson))
            for (size_t i = keepsControls.size(); i < entries.size(); ++i)
                if (!entries[i].port) entries[i].port = UsualPort(entries[i].connection);
        keepsControls.resize(entries.size(), keeps);
    }
    inputs.clear();
    if (options.dedupe) {
        // The flags follow the entries they belong to.
        std::vector<std::pair<WideEntry, bool>> paired;
        paired.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) paired.emplace_back(std::move(entries[i]), keepsControls[i]);
        c.Warn(DroppedWords(DropDuplicates(paired, [](const auto& p) { return DedupeKey(p.first); })));
        entries.clear();
        keepsControls.clear();
        for (auto& [w, keeps] : paired) {
            entries.push_back(std::move(w));
            keepsControls.push_back(keeps);
        }
    }
    return to.family == Family::List ? c.WriteList(entries) : c.WriteDirectory(entries, std::move(keepsControls));
}

}  // namespace dialmorph
