// The Telnet BBS Guide's monthly bbslist.csv, read only.  Its columns are
// known only from third parties, so they are found by their header names (case
// ignored) and the order of the columns does not matter.
#include <array>
#include <string>

#include "formats/lists/listutil.h"
#include "formats/lists/lists.h"
#include "model/wideconvert.h"

namespace {

using namespace lists;

constexpr std::string_view kPrefix = "bbsguide.";

// RFC 4180 records: fields split at commas, records at LF or CRLF; a field in
// double quotes may hold commas, line breaks and doubled quotes.  Lenient the
// way spreadsheet programs are: a stray quote inside an unquoted field is
// kept as a character, text after a closing quote is kept too.
class CsvReader {
public:
    explicit CsvReader(std::string_view text) : text_(text) {}

    // The next record and the line it starts on; false at the end.  `damage`
    // says what was not well formed ("" when nothing).
    bool Next(std::vector<std::string>& fields, size_t& line, std::string& damage) {
        fields.clear();
        damage.clear();
        if (pos_ >= text_.size()) return false;
        line = line_;
        std::string field;
        while (true) {
            if (pos_ >= text_.size()) {
                fields.push_back(std::move(field));
                return true;
            }
            char c = text_[pos_];
            if (c == '"' && field.empty() && !quotedDone_) {
                ++pos_;
                bool closed = false;
                while (pos_ < text_.size()) {
                    char q = text_[pos_++];
                    if (q == '"') {
                        if (pos_ < text_.size() && text_[pos_] == '"') {
                            field += '"';
                            ++pos_;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    if (q == '\n') ++line_;
                    field += q;
                }
                if (!closed) damage = "a quoted field is not closed; read to the end of the file";
                quotedDone_ = true;
                continue;
            }
            if (c == ',') {
                fields.push_back(std::move(field));
                field.clear();
                quotedDone_ = false;
                ++pos_;
                continue;
            }
            if (c == '\n' || c == '\r') {
                if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
                ++pos_;
                ++line_;
                fields.push_back(std::move(field));
                quotedDone_ = false;
                return true;
            }
            if (quotedDone_ && damage.empty())
                damage = "text after a closing quote; kept";
            else if (c == '"' && damage.empty())
                damage = "a quote inside a field that does not start with one; kept";
            field += c;
            ++pos_;
        }
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
    size_t line_ = 1;
    bool quotedDone_ = false;
};

enum Column { kName, kAddress, kPort, kSshPort, kModem, kNewLogin, kSysop, kLocation, kSoftware, kWeb, kColumnCount };

struct ColumnName {
    Column column;
    const char* header;
};
// The names third parties report (case is ignored); the port column under
// two names.
constexpr ColumnName kColumns[] = {{kName, "bbsName"},      {kAddress, "TelnetAddress"}, {kPort, "bbsPort"},
                                   {kPort, "TelnetPort"},   {kSshPort, "sshPort"},       {kModem, "Modem"},
                                   {kNewLogin, "newLogin"}, {kSysop, "bbsSysop"},        {kLocation, "location"},
                                   {kSoftware, "software"}, {kWeb, "WebAddress"}};

struct Header {
    std::array<int, kColumnCount> index;
    std::vector<std::string> names;  // every column as the header spells it
};

Header ReadHeader(const std::vector<std::string>& fields) {
    Header h;
    h.index.fill(-1);
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string_view name = Trim(fields[i]);
        h.names.emplace_back(name);
        for (const ColumnName& c : kColumns)
            if (EqualsNoCase(name, c.header) && h.index[c.column] < 0) h.index[c.column] = static_cast<int>(i);
    }
    return h;
}

}  // namespace

ListReadResult ParseBbsGuide(std::string_view bytes) {
    ListReadResult result;
    SkipBom(bytes);
    CsvReader csv(bytes);
    std::vector<std::string> fields;
    size_t line = 1;
    std::string damage;
    // The header is the first record that is not blank.
    bool haveHeader = false;
    while (csv.Next(fields, line, damage)) {
        if (fields.size() == 1 && Trim(fields[0]).empty()) continue;
        haveHeader = true;
        break;
    }
    if (!haveHeader) {
        result.error = "line 1: empty file; a Telnet BBS Guide list starts with a header line naming its columns";
        return result;
    }
    const Header header = ReadHeader(fields);
    if (header.index[kName] < 0 || header.index[kAddress] < 0) {
        result.error = "line " + std::to_string(line) + ": the header has no " +
                       (header.index[kName] < 0 ? std::string("bbsName") : std::string("")) +
                       (header.index[kName] < 0 && header.index[kAddress] < 0 ? " and no " : "") +
                       (header.index[kAddress] < 0 ? std::string("TelnetAddress") : std::string("")) +
                       " column; this is not a Telnet BBS Guide list";
        return result;
    }
    LineNoteCap lineNotes;
    auto lineNote = [&](size_t entry, size_t at, const std::string& text) {
        lineNotes.Add(result.notes, entry, at, text);
    };
    auto column = [&](Column c) -> std::string_view {
        int i = header.index[c];
        return i >= 0 && static_cast<size_t>(i) < fields.size() ? Trim(fields[static_cast<size_t>(i)]) : "";
    };
    while (csv.Next(fields, line, damage)) {
        if (fields.size() == 1 && Trim(fields[0]).empty()) continue;
        WideEntry e;
        e.name.assign(column(kName));
        std::string address(column(kAddress));
        std::string_view port = column(kPort);
        // An address written as host:port, when the port column says nothing.
        uint32_t number = 0;
        if (size_t colon = address.rfind(':'); colon != std::string::npos && address.find(':') == colon &&
                                               ParsePortDigits(address.substr(colon + 1), number)) {
            if (port.empty()) port = std::string_view(address).substr(colon + 1);
            address.resize(colon);
        }
        e.address = address;
        e.connection = "telnet";
        std::string_view modem = column(kModem);
        // A board reached only by its dial-up number is a modem entry.
        const bool modemOnly = e.address.empty() && !modem.empty();
        if (modemOnly) {
            e.address.assign(modem);
            e.connection = "modem";
            port = {};
        }
        if (e.address.empty()) {
            if (!damage.empty()) lineNote(ListNote::kFileNote, line, damage);
            lineNote(ListNote::kFileNote, line, "\"" + e.name + "\" has no telnet address or modem number; skipped");
            continue;
        }
        const size_t index = result.entries.size();
        if (!damage.empty()) lineNote(index, line, damage);
        if (fields.size() > header.names.size())
            lineNote(index, line,
                     std::to_string(fields.size()) + " fields where the header names " +
                         std::to_string(header.names.size()) + "; the ones past the header are ignored");
        if (!port.empty()) {
            if (ParsePortDigits(port, number)) {
                e.port = number;
            } else {
                lineNote(index, line,
                         "port \"" + std::string(port) + "\" is no port number; the telnet port 23 is used");
                e.extras.emplace_back("bbsguide.port", std::string(port));
            }
        }
        // What a user reads before calling goes to the comment, which every
        // list has: the new-user login too, and a dial-up number beside the
        // telnet address.
        std::string comment;
        const std::pair<Column, const char*> parts[] = {{kSysop, "Sysop"},        {kLocation, "Location"},
                                                        {kSoftware, "Software"},  {kWeb, "Web"},
                                                        {kNewLogin, "New login"}, {kModem, "Modem"}};
        for (const auto& [c, label] : parts) {
            std::string_view v = column(c);
            if (v.empty() || (c == kModem && modemOnly)) continue;
            comment += (comment.empty() ? "" : "; ") + std::string(label) + ": " + std::string(v);
        }
        e.comment = std::move(comment);
        // Every other column, as the header names it.
        for (size_t i = 0; i < header.names.size() && i < fields.size(); ++i) {
            bool known = false;
            for (int k : header.index) known |= k == static_cast<int>(i);
            std::string_view v = Trim(fields[i]);
            if (known || v.empty() || header.names[i].empty()) continue;
            e.extras.emplace_back(std::string(kPrefix) + header.names[i], std::string(v));
        }
        // The SSH port is a second way in: an entry of its own, named as the
        // Guide's own syncterm.lst names it.
        std::string_view ssh = column(kSshPort);
        uint32_t sshPort = 0;
        const bool hasSsh = !ssh.empty() && !modemOnly;
        if (hasSsh && (!ParsePortDigits(ssh, sshPort) || sshPort == 0)) {
            lineNote(index, line, "SSH port \"" + std::string(ssh) + "\" is no port number; kept as text");
            e.extras.emplace_back(std::string(kPrefix) + "sshPort", std::string(ssh));
            sshPort = 0;
        }
        result.entries.push_back(std::move(e));
        if (sshPort) {
            WideEntry second = result.entries.back();
            second.name += " (SSH)";
            second.connection = "ssh";
            second.port = sshPort;
            std::erase_if(second.extras, [](const auto& kv) { return kv.first == "bbsguide.port"; });
            result.entries.push_back(std::move(second));
        }
    }
    lineNotes.Close(result.notes);
    result.ok = true;
    return result;
}

bool LooksLikeBbsGuide(std::string_view bytes) {
    SkipBom(bytes);
    size_t end = bytes.find('\n');
    CsvReader csv(bytes.substr(0, end == std::string_view::npos ? bytes.size() : end));
    std::vector<std::string> fields;
    size_t line = 0;
    std::string damage;
    if (!csv.Next(fields, line, damage)) return false;
    Header h = ReadHeader(fields);
    return h.index[kName] >= 0 && h.index[kAddress] >= 0;
}
