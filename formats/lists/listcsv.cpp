// Our CSV: RFC 4180 with CRLF lines.  Hand-written rather than libcsv: the
// writer is a dozen lines, the reader must keep a line break inside a quoted
// name byte for byte (so that a DOS list comes back exactly), and it has to
// say which line it skipped and why.
#include <string>

#include "formats/lists/listexport.h"
#include "formats/lists/listrow.h"
#include "formats/lists/listutil.h"
#include "model/wideconvert.h"

namespace {

// One CSV field: quoted, with its quotes doubled, when it holds a comma, a
// quote or a line break.
void AppendField(std::string& out, std::string_view text) {
    bool plain = true;
    for (char c : text) plain &= c != ',' && c != '"' && c != '\r' && c != '\n';
    if (plain) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Reads one record of fields starting at `pos`; advances `pos` past its line
// end.  `lines` counts the line breaks consumed.  False in `closed` when a
// quoted field runs to the end of the input.
struct CsvRecord {
    std::vector<std::string> fields;
    bool closed = true;
    bool strayQuote = false;  // text after a closing quote
};

CsvRecord ReadRecord(std::string_view s, size_t& pos, size_t& lines) {
    CsvRecord r;
    std::string field;
    bool quoted = false, afterQuote = false;
    while (pos < s.size()) {
        char c = s[pos];
        if (quoted) {
            if (c == '"') {
                if (pos + 1 < s.size() && s[pos + 1] == '"') {
                    field += '"';
                    pos += 2;
                    continue;
                }
                quoted = false;
                afterQuote = true;
                ++pos;
                continue;
            }
            if (c == '\n') ++lines;
            field += c;
            ++pos;
            continue;
        }
        if (c == ',') {
            r.fields.push_back(std::move(field));
            field.clear();
            afterQuote = false;
            ++pos;
            continue;
        }
        if (c == '\r' || c == '\n') {
            pos += (c == '\r' && pos + 1 < s.size() && s[pos + 1] == '\n') ? 2 : 1;
            ++lines;
            r.fields.push_back(std::move(field));
            return r;
        }
        if (c == '"' && field.empty() && !afterQuote) {
            quoted = true;
            ++pos;
            continue;
        }
        if (afterQuote) r.strayQuote = true;
        field += c;
        ++pos;
    }
    if (quoted) r.closed = false;
    r.fields.push_back(std::move(field));
    return r;
}

}  // namespace

std::string CsvHeader() {
    std::string out;
    for (const ListColumn& c : kListColumns) out += std::string(out.empty() ? "" : ",") + c.name;
    return out + "\r\n";
}

std::string CsvLine(const WideEntry& w) {
    std::string out;
    out.reserve(128);
    std::string scratch;
    for (const ListColumn& c : kListColumns) {
        if (&c != kListColumns) out += ',';
        if (c.text)
            AppendField(out, c.text(w, scratch));
        else
            out += std::to_string(c.number(w));
    }
    return out + "\r\n";
}

bool LooksLikeCsv(std::string_view bytes) {
    lists::SkipBom(bytes);
    return bytes.substr(0, 33) == "name,phone,password,script,baudCo";
}

ListWriteResult WriteCsv(const std::vector<WideEntry>& entries) {
    ListWriteResult r;
    r.bytes = CsvHeader();
    for (const WideEntry& w : entries) r.bytes += CsvLine(w);
    listrow::NoteDropped(entries, "csv", r.notes);
    r.ok = true;
    return r;
}

ListReadResult ParseCsv(std::string_view bytes) {
    ListReadResult r;
    std::string_view s = bytes;
    lists::SkipBom(s);
    size_t pos = 0, lines = 0;
    // Blank lines before the header count as nothing.
    while (pos < s.size() && (s[pos] == '\r' || s[pos] == '\n')) {
        if (s[pos] == '\n' || (s[pos] == '\r' && (pos + 1 >= s.size() || s[pos + 1] != '\n'))) ++lines;
        ++pos;
    }
    if (pos == s.size()) {
        r.ok = true;  // an empty file is an empty list
        return r;
    }
    size_t headerLine = lines + 1;
    std::vector<std::string> header = ReadRecord(s, pos, lines).fields;
    bool hasName = false;
    for (const std::string& h : header) hasName |= h == "name";
    if (!hasName) {
        r.error = "line " + std::to_string(headerLine) + ": no header line naming the columns (name,phone,...)";
        return r;
    }
    listrow::Builder b(r.notes);
    std::vector<bool> known(header.size());
    for (size_t i = 0; i < header.size(); ++i) {
        known[i] = b.Known(header[i]);
        if (!known[i])
            r.notes.push_back({ListNote::kFileNote, "column '" + header[i] + "' is not ours and is ignored"});
    }
    while (pos < s.size()) {
        size_t line = lines + 1;
        CsvRecord rec = ReadRecord(s, pos, lines);
        if (rec.fields.size() == 1 && rec.fields[0].empty() && rec.closed) continue;  // a blank line
        if (!rec.closed) {
            r.notes.push_back({ListNote::kFileNote, "line " + std::to_string(line) +
                                                        ": a quoted field runs to the end of the file; skipped"});
            break;
        }
        if (rec.fields.size() != header.size()) {
            r.notes.push_back({ListNote::kFileNote,
                               "line " + std::to_string(line) + ": " + std::to_string(rec.fields.size()) +
                                   " fields where the header has " + std::to_string(header.size()) + "; skipped"});
            continue;
        }
        b.Start(r.entries.size(), line);
        if (rec.strayQuote)
            r.notes.push_back(
                {r.entries.size(), "line " + std::to_string(line) + ": text after a closing quote is kept"});
        for (size_t i = 0; i < header.size(); ++i)
            if (known[i]) b.SetText(header[i], std::move(rec.fields[i]));
        r.entries.push_back(b.Finish());
    }
    r.ok = true;
    return r;
}
