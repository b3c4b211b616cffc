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

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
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

std::string DroppedWords(size_t dropped) {
    return "merge: " + std::to_string(dropped) + (dropped == 1 ? " duplicate entry" : " duplicate entries") +
           " dropped (same connection, address and port as an earlier one)";
}

// ---- Sorting wide entries

// A list sorts exactly as a directory does: by the record each entry would
// become, compared by the Sort menu's own comparator -- as indices, so the
// wide entries move once and no table is touched.
void SortWide(std::vector<WideEntry>& entries, int key, CodePage cp) {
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

// ---- Writing

struct Conversion {
    const TypeInfo& to;
    const ConvertOptions& options;
    Converted& out;

    void Warn(std::string text) { out.messages.push_back({Message::Warning, std::move(text)}); }
    void Tell(std::string text) { out.messages.push_back({Message::Report, std::move(text)}); }

    // The records as a directory: sorted, reported, built.
    Status WriteRecords(std::vector<DirEntry>& records) {
        if (int key = SortCommand(options.sort))
            SortRecords(records.data(), static_cast<uint32_t>(records.size()), key);
        if (options.report) {
            std::string text;
            if (Status s = DirectoryLossReport(records, to, options.codePage, text); !s.ok()) return s;
            Tell(std::move(text));
        }
        DirectoryWrite w = to.buildDirectory(records);
        out.written = records.size() - w.dropped;
        if (w.dropped) Warn(DesignMessage(to.writeCaption, IDS_TOO_MANY_ENTRIES));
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

    // Wide entries into a directory: numbers from the phone book for the
    // addresses, every entry narrowed to a record, then the record path.
    Status WriteDirectory(std::vector<WideEntry>& entries) {
        const CodePage cp = options.codePage;
        // Sorted here already, so that the report's numbers and the entries the
        // format has room for are those of the file; the record path's own sort
        // then keeps this order (it is stable and uses the same key).
        if (int key = SortCommand(options.sort)) SortWide(entries, key, cp);
        const size_t width = to.phoneWidth;
        const size_t room = to.capacity;
        PhoneBookReadResult book = ParsePhoneBook(options.phoneBookBytes);
        PhoneBookPlan plan(book.lines, width);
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
                losses[i].push_back("left out: DOSBox's modem cannot dial " + w.connection + " (" + DialString(w) +
                                    ")");
                continue;
            }
            std::string phone = DialString(w);
            bool written = records.size() < room;
            // A phone book line is two blank-separated words: an address that
            // is empty or holds a blank cannot be one.
            bool bookable = !w.address.empty() && w.address.find_first_of(" \t\r\n\v\f") == std::string::npos;
            if (w.connection != "modem" && options.phoneBook && written && !bookable)
                losses[i].push_back("address '" + phone + "' cannot go into a phone book");
            if (w.connection != "modem" && options.phoneBook && written && bookable) {
                std::string number = plan.NumberFor(w.address, w.port);
                if (!number.empty()) {
                    moves[i] = "address " + phone + " goes to the phone book as " + number;
                    phone = number;
                }
            } else if (w.connection != "modem" && written && EncodeCodePage(phone, cp).size() > width) {
                ++cut;
            }
            if (w.connection == "raw")
                losses[i].push_back("connection raw becomes telnet (an address in the phone field)");
            records.push_back(NarrowEntry(w, cp, phone, width, losses[i]));
        }

        const std::string name(to.name);
        if (options.report) Tell(ListReport("DOS records (" + name + ")", entries, losses, moves, leftOutCount));
        size_t otherLosses = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            size_t told = 0;  // cut addresses and left-out entries have warnings of their own
            for (const std::string& l : losses[i]) told += l.rfind("address '", 0) == 0 || l.rfind("left out:", 0) == 0;
            otherLosses += losses[i].size() > told;
        }
        if (otherLosses && !options.report)
            Warn(name + ": " + std::to_string(otherLosses) + (otherLosses == 1 ? " entry loses" : " entries lose") +
                 " something a DOS entry has no place for (--report tells what)");
        if (cut)
            Warn(name + ": " + std::to_string(cut) + (cut == 1 ? " address is" : " addresses are") +
                 " longer than the phone field (" + std::to_string(width) + " characters) and " +
                 (cut == 1 ? "is" : "are") + " cut; --phonebook FILE keeps them");
        if (leftOutCount) {
            std::string which;
            for (const auto& [conn, n] : leftOut) which += (which.empty() ? "" : ", ") + conn + " " + std::to_string(n);
            Warn(name + ": " + std::to_string(leftOutCount) + (leftOutCount == 1 ? " entry is" : " entries are") +
                 " left out: DOSBox's modem dials only telnet and raw addresses (" + which + ")");
        }
        if (options.phoneBook && (!plan.Added().empty() || !options.phoneBookExists)) {
            out.writePhoneBook = true;
            out.phoneBookBytes = AppendPhoneBook(options.phoneBookBytes, plan.Added());
        }
        entries.clear();
        entries.shrink_to_fit();
        return WriteRecords(records);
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
    if (inputs.size() == 1 && !inputs[0].HasRecords()) {
        entries = std::move(inputs[0].wide);  // no second array of entries
    } else {
        for (const Entries& in : inputs) AppendWide(in, options.codePage, byNumber, entries);
    }
    inputs.clear();
    if (options.dedupe) c.Warn(DroppedWords(DropDuplicates(entries, DedupeKey)));
    return to.family == Family::List ? c.WriteList(entries) : c.WriteDirectory(entries);
}

}  // namespace dialmorph
