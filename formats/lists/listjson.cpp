// Our JSON array.  Written by hand in the exact layout list --json has always
// printed; read with nlohmann-json's SAX parser, which builds entries as it
// goes instead of a document tree three to ten times the size of the file.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "formats/lists/listexport.h"
#include "formats/lists/listrow.h"
#include "formats/lists/listutil.h"
#include "model/codepage.h"
#include "model/wideconvert.h"

namespace {

// A JSON string.  Bytes that are no UTF-8 cannot be carried and become
// U+FFFD, so that whatever is written reads back.
void AppendString(std::string& out, std::string_view utf8) {
    out += '"';
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        switch (c) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (uint32_t ch = 0; size_t n = Utf8SequenceAt(utf8, i, ch)) {
            out.append(utf8.substr(i, n));
            // Jumps past the copied sequence, less one for the loop's own ++i.
            i += n - 1;
        } else {
            out += "\\ufffd";
        }
    }
    out += '"';
}

void Key(std::string& out, const char* key, bool first = false) {
    // Every key except the first is preceded by ", ", which gives the single-line layout of list
    // --json.
    out += first ? "\"" : ", \"";
    out += key;
    out += "\": ";
}

// Builds entries from the parser's events.  Depth 1 is the array, 2 an entry;
// anything deeper is a value we do not know and is skipped.
class EntrySax {
public:
    using json = nlohmann::json;
    explicit EntrySax(ListReadResult& r, std::string_view text) : r_(r), text_(text), b_(r.notes) {}

    bool null() {
        return Scalar([&] {});
    }
    bool boolean(bool) {
        return Scalar([&] { Wrong("true or false"); });
    }
    bool number_integer(json::number_integer_t v) {
        return Scalar([&] {
            // Negating v + 1 instead of v keeps the smallest int64 from overflowing. For example,
            // -5 gives -(-4) = 4, then 4 + 1 = 5, passed with negative set.
            if (!b_.SetNumber(key_, v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v), v < 0))
                Unknown();
        });
    }
    bool number_unsigned(json::number_unsigned_t v) {
        return Scalar([&] {
            if (!b_.SetNumber(key_, v, false)) Unknown();
        });
    }
    bool number_float(json::number_float_t, const std::string& s) {
        return Scalar([&] { Wrong("the number " + s); });
    }
    bool string(std::string& s) {
        // Only text is accepted inside extras. key_ here is the extras key, not an entry column.
        if (depth_ == 3 && inExtras_) {
            b_.SetExtra(std::move(key_), std::move(s));
            return true;
        }
        return Scalar([&] {
            if (!b_.SetText(key_, std::move(s))) Unknown();
        });
    }
    bool binary(json::binary_t&) {
        return Scalar([&] {});
    }
    bool start_object(std::size_t) {
        // depth_ is counted before it is raised, so 1 means an array item (a new entry) and 2
        // means a value inside an entry.
        if (depth_ == 1) {
            b_.Start(r_.entries.size(), 0);
            inEntry_ = true;
        } else if (depth_ == 0) {
            // Returning false stops sax_parse, and ParseJson then reports this text.
            return Fail("the file holds an object, not an array of entries");
        } else if (depth_ == 2 && inEntry_ && key_ == "extras") {
            inExtras_ = true;
        } else if (depth_ == 2 && inEntry_) {
            // A nested object under any other key is noted once. Its contents are then at depth 3
            // or more with inExtras_ false, so Scalar ignores them.
            Wrong("an object");
        } else if (depth_ == 3 && inExtras_) {
            WrongExtra();
        }
        ++depth_;
        return true;
    }
    bool key(std::string& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() {
        // Leaving the extras object, or any nested object, returns to the entry's level.
        if (--depth_ == 2) inExtras_ = false;
        // The entry is finished only when its own object closes, not a nested one.
        if (depth_ == 1 && inEntry_) {
            r_.entries.push_back(b_.Finish());
            inEntry_ = false;
        }
        return true;
    }
    bool start_array(std::size_t) {
        if (depth_ == 1)
            NotAnObject();
        else if (depth_ == 3 && inExtras_)
            WrongExtra();
        else if (depth_ == 2 && inEntry_)
            Wrong("an array");
        ++depth_;
        return true;
    }
    bool end_array() {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        // Kept so that ErrorLine can count line breaks up to this byte offset.
        pos_ = position;
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> the reason.
        size_t colon = what.find(": ");
        Fail(colon == std::string::npos ? what : what.substr(colon + 2));
        return false;
    }

    const std::string& error() const { return error_; }
    size_t ErrorLine() const { return LineAt(pos_ ? pos_ - 1 : 0); }

private:
    template <typename F>
    bool Scalar(F&& set) {
        if (depth_ == 3 && inExtras_) {
            WrongExtra();
            return true;
        }
        if (depth_ == 0) return Fail("the file holds a single value, not an array of entries");
        if (depth_ == 1)
            NotAnObject();
        else if (depth_ == 2 && inEntry_)
            set();
        return true;
    }
    void WrongExtra() { r_.notes.push_back({r_.entries.size(), "extras: " + key_ + " is no text; it is left out"}); }
    void NotAnObject() { r_.notes.push_back({ListNote::kFileNote, "an array item that is no object is skipped"}); }
    void Wrong(const std::string& what) {
        r_.notes.push_back({r_.entries.size(), key_ + " is " + what + "; it is left out"});
    }
    void Unknown() {
        // Each unknown key is noted once per file, however many entries carry it.
        for (const std::string& k : unknown_)
            if (k == key_) return;
        unknown_.push_back(key_);
        r_.notes.push_back({ListNote::kFileNote, "key '" + key_ + "' is not ours and is ignored"});
    }
    bool Fail(const std::string& text) {
        // Only the first failure is kept; later callbacks may fail again as the parser unwinds.
        if (error_.empty()) error_ = text;
        return false;
    }
    size_t LineAt(size_t pos) const {
        size_t line = 1;
        for (size_t i = 0; i < pos && i < text_.size(); ++i) line += text_[i] == '\n';
        return line;
    }

    // r_ receives entries and notes as events arrive; the Builder writes into the same notes.
    ListReadResult& r_;
    std::string_view text_;
    listrow::Builder b_;
    std::string key_, error_;
    std::vector<std::string> unknown_;
    // The number of containers currently open.
    int depth_ = 0;
    bool inEntry_ = false;
    bool inExtras_ = false;
    size_t pos_ = 0;
};

}  // namespace

std::string JsonObject(const WideEntry& w) {
    std::string out = "{";
    out.reserve(400);
    std::string scratch;
    for (const ListColumn& c : kListColumns) {
        Key(out, c.name, &c == kListColumns);
        if (c.text)
            AppendString(out, c.text(w, scratch));
        else
            out += std::to_string(c.number(w));
    }
    // The settings of other list formats, so that a list through JSON keeps
    // them; the DOS date text is the lastCall above.
    bool first = true;
    // The "dos." keys are left out here because the lastCall column already carries that text. The
    // extras object is opened only when a first key is written.
    for (const auto& [k, v] : w.extras) {
        if (k.rfind("dos.", 0) == 0) continue;
        out += first ? ", \"extras\": {" : ", ";
        first = false;
        AppendString(out, k);
        out += ": ";
        AppendString(out, v);
    }
    if (!first) out += '}';
    out += '}';
    return out;
}

const char* JsonBefore(size_t i) { return i ? ",\n  " : "[\n  "; }
// With no entries, WriteJson writes just "[]\n".
const char* JsonClose(size_t n) { return n ? "\n]\n" : "[]\n"; }

ListWriteResult WriteJson(const std::vector<WideEntry>& entries) {
    ListWriteResult r;
    for (size_t i = 0; i < entries.size(); ++i) {
        r.bytes += JsonBefore(i);
        r.bytes += JsonObject(entries[i]);
    }
    r.bytes += JsonClose(entries.size());
    r.ok = true;
    return r;
}

bool LooksLikeJson(std::string_view bytes) {
    lists::SkipBom(bytes);
    // "[" then an object or the end of the array: an INI section header
    // ("[entry]", "[My BBS]") also starts with "[".
    size_t i = bytes.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos || bytes[i] != '[') return false;
    size_t j = bytes.find_first_not_of(" \t\r\n", i + 1);
    // A "[" followed only by blanks is also accepted.
    return j == std::string_view::npos || bytes[j] == '{' || bytes[j] == ']';
}

ListReadResult ParseJson(std::string_view bytes) {
    ListReadResult r;
    std::string_view s = bytes;
    lists::SkipBom(s);
    if (s.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        r.ok = true;  // an empty file is an empty list
        return r;
    }
    EntrySax sax(r, s);
    // Returns false on a syntax error or when any callback returns false.
    bool ok = nlohmann::json::sax_parse(s.begin(), s.end(), &sax);
    if (!ok) {
        // Entries already built before the failure are thrown away, but the notes gathered so far
        // stay in r.
        r.entries.clear();
        r.error = "line " + std::to_string(sax.ErrorLine()) + ": " +
                  (sax.error().empty() ? std::string("not a JSON array of entries") : sax.error());
        return r;
    }
    r.ok = true;
    return r;
}
