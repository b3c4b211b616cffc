/*
 * Parses TOML text into a tree of Value nodes returned in a Document. Parse makes a Parser that
 * skips a UTF-8 byte order mark, checks that all bytes are UTF-8, then reads line by line: a '['
 * goes to Header, a key goes to KeyValue, and each line must end through EndOfLine. A table keeps
 * its keys and members as parallel sequences searched in order, and flag bits record how each
 * table was made, so that a later header or dotted key cannot reopen a table TOML treats as
 * complete. Fail keeps only the first message, and a failed parse empties the root and reports
 * that message with its line.
 */
#include "formats/lists/tomlread.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "model/codepage.h"

namespace tomlread {

// Linear search of the parallel keys and members; the member at the index of the first equal key,
// or null when no key matches.
const Value* Value::Find(std::string_view key) const {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &members[i];
    return nullptr;
}

// The writable twin of Find, used by the parser to reach tables it may still extend.
Value* Value::FindMut(std::string_view key) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &members[i];
    return nullptr;
}

namespace {

// How a table came to be, which decides whether it may be added to later.
constexpr uint8_t kDefined = 1;        // by a [header]
// The bits combine in Value::flags: KeyValue extends only tables carrying kDotted without kSealed,
// and a [header] takes over an existing table only when none of kDefined, kDotted or kSealed is
// set.
constexpr uint8_t kDotted = 2;         // by dotted keys
constexpr uint8_t kSealed = 4;         // an inline table: complete as written
constexpr uint8_t kArrayOfTables = 8;  // an array made by [[headers]]
// Arrays and inline tables nested deeper than this are refused, so that no
// document can exhaust the stack.
constexpr int kMaxDepth = 100;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Characters of an unquoted key; Run also uses them to tell that a line starts with a key.
bool IsBareKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '-';
}
// CR and LF count as control characters, so the string scanners stop at every line break and
// handle it on purpose; tab is allowed.
bool IsControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// Length of the UTF-8 sequence at `i` (1 for ASCII), or 0 when it is none.
size_t Utf8At(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) return 1;
    // The lead byte gives the length: C2-DF two bytes, E0-EF three, F0-F4 four; C0, C1, F5-FF and
    // a stray continuation byte 80-BF give 0.
    size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // A sequence cut off by the end of the text counts as no UTF-8.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Refuses overlong forms (E0 then below A0, F0 then below 90), surrogates (ED then above 9F,
    // so ED A0 80 for U+D800 gives 0) and code points past U+10FFFF (F4 then above 8F).
    if ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) > 0x9F) || (c == 0xF0 && b(i + 1) < 0x90) ||
        (c == 0xF4 && b(i + 1) > 0x8F))
        return 0;
    return n;
}

// -1 for anything not hex; DigitRun also compares the result with its base, so 'e' (14) ends a
// decimal run.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One parser per text, run once: i_ is the byte position, line_ the current line, and parts_ holds
// one key buffer per nesting level, sized kMaxDepth + 2 because an inline table at depth kMaxDepth
// reads its keys with KeyValue at depth kMaxDepth + 1.
class Parser {
public:
    // Room for the key of each nesting level, reused from key to key.
    explicit Parser(std::string_view s) : s_(s), parts_(kMaxDepth + 2) {}

    Document Run() {
        Document doc;
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
        // The whole text is checked before parsing, so later steps can take each multi-byte
        // sequence as whole.
        if (!CheckUtf8()) return Failed(doc);
        // The table that key lines go to; it starts at the root and each header redirects it.
        Value* current = &doc.root;
        root_ = &doc.root;
        while (i_ < s_.size()) {
            SkipBlanks();
            char c = Peek();
            bool ok = true;
            if (c == '[')
                ok = Header(current);
            else if (c == '"' || c == '\'' || IsBareKeyChar(c))
                ok = KeyValue(*current, 0);
            else if (c != '#' && c != '\n' && c != '\r' && i_ < s_.size())
                ok = Fail(Unexpected("a key, a [table] or a comment"));
            // Every line, whatever it held, must finish with blanks, an optional comment and a
            // line break or the end of the text.
            if (!ok || !EndOfLine()) return Failed(doc);
        }
        doc.ok = true;
        return doc;
    }

private:
    // The root is reset so that a failed parse hands back no partial tree; the message reads "line
    // N: ...".
    Document& Failed(Document& doc) {
        doc.ok = false;
        doc.root = Value();
        doc.error = "line " + std::to_string(errorLine_) + ": " + error_;
        return doc;
    }
    // Later failures keep the first message and its line; returning false lets callers write
    // return Fail(...).
    bool Fail(std::string message) {
        if (error_.empty()) {
            error_ = std::move(message);
            errorLine_ = line_;
        }
        return false;
    }
    // Past the end this gives '\0', which matches no token, so lookahead needs no bounds checks of
    // its own.
    char Peek(size_t k = 0) const { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }
    bool AtEnd() const { return i_ >= s_.size(); }

    // What stands at the current place, for a message.
    std::string Unexpected(const char* wanted) {
        if (AtEnd()) return std::string("expected ") + wanted + ", found the end of the file";
        unsigned char c = static_cast<unsigned char>(s_[i_]);
        std::string found;
        if (c == '\n' || c == '\r')
            found = "the end of the line";
        else if (c < 0x20 || c == 0x7F) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "U+%04X", c);
            found = std::string("the control character ") + buf;
        } else {
            // Quotes the whole UTF-8 character at the place, or a single byte when no sequence
            // starts there.
            found = "'" + std::string(s_.substr(i_, Utf8At(s_, i_) ? Utf8At(s_, i_) : 1)) + "'";
        }
        return std::string("expected ") + wanted + ", found " + found;
    }

    // Lines are counted during the check so a bad byte is reported on its own line, then line_
    // goes back to 1 for the parse proper.
    bool CheckUtf8() {
        for (size_t k = i_; k < s_.size();) {
            if (static_cast<unsigned char>(s_[k]) < 0x80) {
                if (s_[k] == '\n') ++line_;
                ++k;
                continue;
            }
            size_t n = Utf8At(s_, k);
            if (n == 0) {
                Fail("bytes that are no UTF-8 (TOML is UTF-8)");
                return false;
            }
            k += n;
        }
        line_ = 1;
        return true;
    }

    void SkipBlanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    // Only LF or CR LF is a line break; a lone CR is left for the caller to refuse.
    bool Newline() {
        if (Peek() == '\n') {
            ++i_;
            ++line_;
            return true;
        }
        if (Peek() == '\r' && Peek(1) == '\n') {
            i_ += 2;
            ++line_;
            return true;
        }
        return false;
    }
    // Stops before the line break without taking it; a control character in the comment, a lone CR
    // among them, fails.
    bool Comment() {
        ++i_;  // '#'
        while (i_ < s_.size() && s_[i_] != '\n') {
            unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c == '\r' && Peek(1) == '\n') break;
            if (IsControl(c)) return Fail(Unexpected("text of a comment"));
            ++i_;
        }
        return true;
    }
    // Blanks, a comment, then a line break or the end of the file.
    bool EndOfLine() {
        // Trailing text after a value, as in "truex", is caught here, since values end without
        // checking what follows.
        SkipBlanks();
        if (Peek() == '#' && !Comment()) return false;
        if (AtEnd() || Newline()) return true;
        return Fail(Unexpected("the end of the line"));
    }
    // Inside an array: blanks, comments and line breaks.
    bool SkipSpace() {
        // Repeats until the next character is neither a comment nor a line break, so arrays may
        // spread over lines.
        while (true) {
            SkipBlanks();
            if (Peek() == '#') {
                if (!Comment()) return false;
            } else if (!Newline()) {
                return true;
            }
        }
    }

    // ---- Keys

    bool Key(std::vector<std::string>& parts) {
        size_t n = 0;
        while (true) {
            SkipBlanks();
            if (parts.size() <= n) parts.emplace_back();
            std::string& part = parts[n];
            part.clear();
            char c = Peek();
            if (c == '"') {
                // Triple quotes would open a multi-line string, which a key may not be.
                if (Peek(1) == '"' && Peek(2) == '"') return Fail("a key cannot be a multi-line string");
                if (!BasicString(part)) return false;
            } else if (c == '\'') {
                if (Peek(1) == '\'' && Peek(2) == '\'') return Fail("a key cannot be a multi-line string");
                if (!LiteralString(part)) return false;
            } else {
                size_t start = i_;
                while (i_ < s_.size() && IsBareKeyChar(s_[i_])) ++i_;
                if (i_ == start) return Fail(Unexpected("a key"));
                part.assign(s_.substr(start, i_ - start));
            }
            ++n;
            SkipBlanks();
            // Blanks around the dots are allowed, so a . b is the same key as a.b.
            if (Peek() != '.') {
                // Drops the strings left from a longer earlier key that used the same buffer.
                parts.resize(n);
                return true;
            }
            ++i_;
        }
    }

    // Joins parts for messages only; quoted parts appear without their quotes.
    static std::string Dotted(const std::vector<std::string>& parts, size_t n) {
        std::string out;
        for (size_t k = 0; k < n; ++k) out += (k ? "." : "") + parts[k];
        return out;
    }

    // Keeps keys and members at the same index; the result points at the new member.
    static Value* Add(Value& table, std::string key, Value value) {
        table.keys.push_back(std::move(key));
        table.members.push_back(std::move(value));
        return &table.members.back();
    }
    // A table made here carries the current line and the given flags.
    Value NewTable(uint8_t flags) const {
        Value t;
        t.type = Type::Table;
        t.flags = flags;
        t.line = line_;
        return t;
    }

    // key = value, into `table` (dotted keys make the tables on the way).
    bool KeyValue(Value& table, int depth) {
        // Keyed by depth so that keys inside the value's inline tables do not overwrite this key
        // while the value is read.
        std::vector<std::string>& parts = parts_[static_cast<size_t>(depth)];
        // The line where the key began, for messages, since the value may run over several lines.
        uint32_t line = line_;
        if (!Key(parts)) return false;
        if (Peek() != '=') return Fail(Unexpected("'=' after the key"));
        ++i_;
        SkipBlanks();
        Value value;
        // The value is read before the key path is walked, so no table on the way is made for a
        // value that fails.
        if (!ParseValue(value, depth)) return false;
        Value* t = &table;
        // Each part but the last names a table on the way: a missing one is made as dotted, and an
        // existing one must be an open dotted table, so after [a] a root line a.x = 1 fails.
        for (size_t k = 0; k + 1 < parts.size(); ++k) {
            Value* child = t->FindMut(parts[k]);
            if (!child) {
                child = Add(*t, parts[k], NewTable(kDotted));
                child->line = line;
            } else if (!child->Is(Type::Table) || !(child->flags & kDotted) || (child->flags & kSealed)) {
                errorLine_ = line;
                return Fail("the key " + Dotted(parts, k + 1) + " is already defined");
            }
            t = child;
        }
        // A key already in its table is refused, with the line where the key began.
        if (t->FindMut(parts.back())) {
            error_ = "the key " + Dotted(parts, parts.size()) + " is defined twice";
            errorLine_ = line;
            return false;
        }
        Add(*t, parts.back(), std::move(value));
        return true;
    }

    // [a.b] or [[a.b]]: the table the lines after it go to.
    bool Header(Value*& current) {
        bool array = Peek(1) == '[';
        uint32_t line = line_;
        i_ += array ? 2 : 1;
        // Headers stand only at the top level, so they use the buffer of depth 0.
        std::vector<std::string>& parts = parts_[0];
        if (!Key(parts)) return false;
        if (Peek() != ']' || (array && Peek(1) != ']')) return Fail(Unexpected(array ? "']]'" : "']'"));
        i_ += array ? 2 : 1;
        // Header paths always start at the root, whatever table the lines before went to.
        Value* t = root_;
        for (size_t k = 0; k + 1 < parts.size(); ++k) {
            Value* child = t->FindMut(parts[k]);
            if (!child) {
                child = Add(*t, parts[k], NewTable(0));
            } else if (child->Is(Type::Array) && (child->flags & kArrayOfTables)) {
                // A path through an array of tables goes into its last element, so [a.b] after
                // [[a]] belongs to the latest a.
                child = &child->items.back();
            } else if (!child->Is(Type::Table) || (child->flags & kSealed)) {
                return Fail("the key " + Dotted(parts, k + 1) + " is already defined as a value");
            }
            t = child;
        }
        Value* last = t->FindMut(parts.back());
        std::string name = Dotted(parts, parts.size());
        if (array) {
            if (!last) {
                Value a;
                a.type = Type::Array;
                a.flags = kArrayOfTables;
                a.line = line;
                last = Add(*t, parts.back(), std::move(a));
            } else if (!last->Is(Type::Array) || !(last->flags & kArrayOfTables)) {
                return Fail("[[" + name + "]]: " + name + " is already defined and is no array of tables");
            }
            // Each [[name]] adds one new table to the array and makes it the current one.
            last->items.push_back(NewTable(kDefined));
            current = &last->items.back();
            // An entry of a list such as IcyTerm's holds a dozen keys or so.
            current->keys.reserve(12);
            current->members.reserve(12);
            return true;
        }
        if (!last) {
            current = Add(*t, parts.back(), NewTable(kDefined));
            return true;
        }
        // Only a table made on the way by an earlier header (flags 0) can be defined now: [a.b]
        // then [a] works, while [a] twice or [a] after a.x = 1 fails.
        if (!last->Is(Type::Table) || (last->flags & (kDefined | kDotted | kSealed)))
            return Fail("[" + name + "]: the table is defined twice");
        last->flags |= kDefined;
        // The table takes the line of its own header instead of that of the header that made it on
        // the way.
        last->line = line;
        current = last;
        return true;
    }

    // ---- Values

    bool ParseValue(Value& v, int depth) {
        // Depth counts arrays and inline tables around the value, so a value 101 levels deep is
        // refused.
        if (depth > kMaxDepth) return Fail("arrays and inline tables nested more than 100 deep");
        v.line = line_;
        char c = Peek();
        if (c == '"') {
            v.type = Type::String;
            return Peek(1) == '"' && Peek(2) == '"' ? MultiBasicString(v.text) : BasicString(v.text);
        }
        if (c == '\'') {
            v.type = Type::String;
            return Peek(1) == '\'' && Peek(2) == '\'' ? MultiLiteralString(v.text) : LiteralString(v.text);
        }
        // Matched by prefix alone; any character after the word is left for the caller to refuse.
        if (s_.substr(i_, 4) == "true" || s_.substr(i_, 5) == "false") {
            v.type = Type::Bool;
            v.boolean = c == 't';
            i_ += v.boolean ? 4 : 5;
            return true;
        }
        if (c == '[') return Array(v, depth);
        if (c == '{') return InlineTable(v, depth);
        // 'i' and 'n' start inf and nan; a sign or digit may start a number, a date or a time.
        if (IsDigit(c) || c == '+' || c == '-' || c == 'i' || c == 'n') return NumberOrDate(v);
        return Fail(Unexpected("a value"));
    }

    // A trailing comma is allowed, since after ',' the loop checks for ']' again; items of mixed
    // types are kept as they come.
    bool Array(Value& v, int depth) {
        v.type = Type::Array;
        ++i_;
        while (true) {
            if (!SkipSpace()) return false;
            if (Peek() == ']') {
                ++i_;
                return true;
            }
            Value item;
            if (!ParseValue(item, depth + 1)) return false;
            v.items.push_back(std::move(item));
            if (!SkipSpace()) return false;
            if (Peek() == ',') {
                ++i_;
                continue;
            }
            if (Peek() == ']') {
                ++i_;
                return true;
            }
            return Fail(Unexpected("',' or ']' in the array"));
        }
    }

    // Seals the table and every table reached through its members, dotted ones inside it too;
    // tables inside arrays are not visited.
    static void Seal(Value& t) {
        t.flags |= kSealed;
        for (Value& m : t.members)
            if (m.Is(Type::Table)) Seal(m);
    }

    // Only blanks are skipped, so a line break inside the braces fails; after a comma a key must
    // follow, so {a = 1,} fails at '}'.
    bool InlineTable(Value& v, int depth) {
        v.type = Type::Table;
        ++i_;
        SkipBlanks();
        if (Peek() == '}') {
            ++i_;
            Seal(v);
            return true;
        }
        while (true) {
            if (!KeyValue(v, depth + 1)) return false;
            SkipBlanks();
            if (Peek() == ',') {
                ++i_;
                SkipBlanks();
                continue;
            }
            if (Peek() == '}') {
                ++i_;
                Seal(v);
                return true;
            }
            return Fail(Unexpected("',' or '}' in the inline table (which is one line)"));
        }
    }

    // ---- Strings

    bool Escape(std::string& out) {
        // On entry i_ stands on the backslash; on success it stands after the whole escape.
        ++i_;  // '\'
        char e = Peek();
        switch (e) {
        case 'b': out += '\b'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'f': out += '\f'; break;
        case 'r': out += '\r'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'u':
        case 'U': {
            size_t n = e == 'u' ? 4 : 8;
            uint32_t cp = 0;
            // Digits are read through Peek from the letter on; i_ += n and the ++i_ below then
            // step past the letter and all its digits.
            for (size_t k = 1; k <= n; ++k) {
                int h = HexValue(Peek(k));
                if (h < 0) return Fail("\\" + std::string(1, e) + " needs " + std::to_string(n) + " hex digits");
                cp = cp * 16 + static_cast<uint32_t>(h);
            }
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return Fail("\\" + std::string(1, e) + " names no Unicode character");
            AppendUtf8(out, cp);
            i_ += n;
            break;
        }
        default: return Fail(Unexpected("an escape (b t n f r \" \\ u U) after '\\'"));
        }
        ++i_;
        return true;
    }

    bool BasicString(std::string& out) {
        ++i_;
        while (true) {
            size_t start = i_;
            // Plain runs are appended in one piece; the scan stops at a quote, a backslash or any
            // control character, a line break among them.
            while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\\' && !IsControl(static_cast<unsigned char>(s_[i_])))
                ++i_;
            out.append(s_.substr(start, i_ - start));
            char c = Peek();
            if (AtEnd()) return Fail("the string is not closed");
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out)) return false;
                continue;
            }
            // Reached for a control character or a line break, since a basic string must close on
            // its own line.
            return Fail(Unexpected("the closing '\"' of the string on its line"));
        }
    }

    bool LiteralString(std::string& out) {
        ++i_;
        size_t start = i_;
        while (i_ < s_.size() && s_[i_] != '\'' && !IsControl(static_cast<unsigned char>(s_[i_]))) ++i_;
        // No escapes here: the text is exactly what stands between the quotes.
        if (Peek() != '\'') return AtEnd() ? Fail("the string is not closed") : Fail(Unexpected("the closing '"));
        out.assign(s_.substr(start, i_ - start));
        ++i_;
        return true;
    }

    // The closing quotes of a multi-line string at the current place: up to
    // two quotes more belong to the text.  0 when they do not close it.
    bool Closes(char q, std::string& out) {
        // Three to five quotes close the string, and the ones past three join the text: """" adds
        // one '"' before closing.
        size_t run = 0;
        while (Peek(run) == q) ++run;
        if (run < 3) return false;
        // Returns true after recording the error, so the caller stops and returns error_.empty(),
        // which is then false.
        if (run > 5) {
            Fail("more than two quotes before the closing quotes");
            return true;
        }
        out.append(run - 3, q);
        i_ += run;
        return true;
    }

    // A line break in a multi-line string is kept as LF, whether written LF or CR LF.
    bool LineBreakIn(std::string& out) {
        // A lone CR is refused here, since Newline takes only LF or CR LF.
        if (!Newline()) return Fail(Unexpected("text of the string"));
        out += '\n';
        return true;
    }

    bool MultiBasicString(std::string& out) {
        i_ += 3;
        // The result is ignored: a text that starts on the line of its quotes is equally fine.
        Newline();  // a line break right after the quotes is not part of the text
        while (true) {
            size_t start = i_;
            while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\\' && !IsControl(static_cast<unsigned char>(s_[i_])))
                ++i_;
            out.append(s_.substr(start, i_ - start));
            if (AtEnd()) return Fail("the multi-line string is not closed");
            char c = Peek();
            if (c == '"') {
                if (Closes('"', out)) return error_.empty();
                // One or two quotes that do not close the string are text; only one is taken per
                // turn.
                out += '"';
                ++i_;
            } else if (c == '\\') {
                // A backslash that ends its line takes the line break and the
                // blanks after it away.
                size_t k = i_ + 1;
                while (k < s_.size() && (s_[k] == ' ' || s_[k] == '\t')) ++k;
                // The backslash counts as ending its line when only blanks lie between it and the
                // break; otherwise it starts an ordinary escape, so a backslash then a blank then
                // a letter fails.
                if (k < s_.size() && (s_[k] == '\n' || (s_[k] == '\r' && k + 1 < s_.size() && s_[k + 1] == '\n'))) {
                    // Starting at the break, every blank and line break up to the next text goes,
                    // so "a \" then a new line and "   b" yields "a b".
                    i_ = k;
                    while (true) {
                        SkipBlanks();
                        if (!Newline()) break;
                    }
                } else if (!Escape(out)) {
                    return false;
                }
            } else if (c == '\n' || c == '\r') {
                if (!LineBreakIn(out)) return false;
            } else {
                return Fail(Unexpected("text of the string"));
            }
        }
    }

    bool MultiLiteralString(std::string& out) {
        i_ += 3;
        Newline();
        while (true) {
            size_t start = i_;
            while (i_ < s_.size() && s_[i_] != '\'' && !IsControl(static_cast<unsigned char>(s_[i_]))) ++i_;
            out.append(s_.substr(start, i_ - start));
            if (AtEnd()) return Fail("the multi-line string is not closed");
            char c = Peek();
            if (c == '\'') {
                // As in basic strings, three to five quotes close the text with the extra ones
                // kept.
                if (Closes('\'', out)) return error_.empty();
                out += '\'';
                ++i_;
            } else if (c == '\n' || c == '\r') {
                if (!LineBreakIn(out)) return false;
            } else {
                return Fail(Unexpected("text of the string"));
            }
        }
    }

    // ---- Numbers, dates and times

    bool Digits(size_t at, size_t n) const {
        // Positions are relative to i_; past the end Peek gives '\0', so a short text yields
        // false.
        for (size_t k = 0; k < n; ++k)
            if (!IsDigit(Peek(at + k))) return false;
        return true;
    }
    // Callers check the digits with Digits before trusting this number.
    int Two(size_t at) const { return (Peek(at) - '0') * 10 + (Peek(at + 1) - '0'); }

    // HH:MM:SS[.frac] at i_ into `out`; false (and a message) when it is none.
    bool Time(std::string& out) {
        // Seconds are required; "07:32" alone is refused.
        if (!Digits(0, 2) || Peek(2) != ':' || !Digits(3, 2) || Peek(5) != ':' || !Digits(6, 2))
            return Fail("a time is HH:MM:SS");
        // A second of 60 is let through as a leap second.
        if (Two(0) > 23 || Two(3) > 59 || Two(6) > 60) return Fail("no such time of day");
        out.append(s_.substr(i_, 8));
        i_ += 8;
        if (Peek() == '.') {
            size_t k = 1;
            while (IsDigit(Peek(k))) ++k;
            // Any number of fraction digits is kept in the text.
            if (k == 1) return Fail("a fraction of a second needs digits");
            out.append(s_.substr(i_, k));
            i_ += k;
        }
        return true;
    }

    bool DateTime(Value& v) {
        // Month and day are only compared after Digits has confirmed them, because the checks
        // below stop at the first that fails.
        int year = Two(0) * 100 + Two(2), month = Two(5), day = Two(8);
        // February is given 29 days here and the leap rule refuses the 29th in other years: 1900
        // is no leap year, 2000 is.
        static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        if (!Digits(5, 2) || Peek(7) != '-' || !Digits(8, 2) || month < 1 || month > 12 || day < 1 ||
            day > kDays[month - 1] || (month == 2 && day == 29 && !leap))
            return Fail("no such date (a date is YYYY-MM-DD)");
        v.text.assign(s_.substr(i_, 10));
        i_ += 10;
        char sep = Peek();
        // A blank counts as the date-time separator only before "HH:", so "1979-05-27 # note"
        // stays a plain date.
        if (!(sep == 'T' || sep == 't' || (sep == ' ' && Digits(1, 2) && Peek(3) == ':'))) {
            v.type = Type::LocalDate;
            return true;
        }
        ++i_;
        // 't' and a blank are both stored as 'T', so the text has one form.
        v.text += 'T';
        if (!Time(v.text)) return false;
        char z = Peek();
        // 'z' is stored as 'Z'.
        if (z == 'Z' || z == 'z') {
            v.text += 'Z';
            ++i_;
            v.type = Type::OffsetDateTime;
        } else if (z == '+' || z == '-') {
            // The offset is +HH:MM or -HH:MM with the hour up to 23 and the minutes up to 59.
            if (!Digits(1, 2) || Peek(3) != ':' || !Digits(4, 2) || Two(1) > 23 || Two(4) > 59)
                return Fail("a time offset is +HH:MM or -HH:MM");
            v.text.append(s_.substr(i_, 6));
            i_ += 6;
            v.type = Type::OffsetDateTime;
        } else {
            v.type = Type::LocalDateTime;
        }
        return true;
    }

    // Digits with single underscores between them; the digits without them.
    bool DigitRun(std::string& out, int base) {
        bool any = false, underscore = false;
        while (true) {
            char c = Peek();
            if (c == '_') {
                if (!any || underscore) return Fail("'_' stands only between digits");
                underscore = true;
                ++i_;
                continue;
            }
            int d = HexValue(c);
            if (d < 0 || d >= base) break;
            out += c;
            any = true;
            underscore = false;
            ++i_;
        }
        if (underscore) return Fail("'_' stands only between digits");
        if (!any) return Fail(Unexpected("a digit"));
        return true;
    }

    bool NumberOrDate(Value& v) {
        // Four digits and a dash start a date, two digits and a colon a time; anything else is
        // read as a number.
        if (Digits(0, 4) && Peek(4) == '-') return DateTime(v);
        if (Digits(0, 2) && Peek(2) == ':') {
            v.type = Type::LocalTime;
            return Time(v.text);
        }
        char sign = Peek() == '+' || Peek() == '-' ? Peek() : 0;
        if (sign) ++i_;
        // inf and nan take an optional sign; "-nan" is stored as a negated NaN.
        if (s_.substr(i_, 3) == "inf" || s_.substr(i_, 3) == "nan") {
            v.type = Type::Float;
            bool nan = Peek() == 'n';
            i_ += 3;
            v.number = nan ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
            if (sign == '-') v.number = -v.number;
            return true;
        }
        // Hex, octal and binary prefixes are only read without a sign.
        if (!sign && Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'o' || Peek(1) == 'b')) {
            int base = Peek(1) == 'x' ? 16 : Peek(1) == 'o' ? 8 : 2;
            i_ += 2;
            std::string digits;
            if (!DigitRun(digits, base)) return false;
            uint64_t value = 0;
            for (char c : digits) {
                uint64_t d = static_cast<uint64_t>(HexValue(c));
                // Checks that value * base + d stays within the int64 maximum before computing it.
                if (value > (static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) - d) / base)
                    return Fail("the integer does not fit 64 bits");
                value = value * static_cast<uint64_t>(base) + d;
            }
            v.type = Type::Integer;
            v.integer = static_cast<int64_t>(value);
            return true;
        }
        std::string text;
        if (sign == '-') text += '-';
        size_t intStart = text.size();
        if (!DigitRun(text, 10)) return false;
        // "007" fails; "0", "-0" and "0.5" pass, since only the integer digits are checked.
        if (text.size() - intStart > 1 && text[intStart] == '0') return Fail("a number has no leading zeros");
        bool isFloat = false;
        if (Peek() == '.') {
            ++i_;
            text += '.';
            if (!DigitRun(text, 10)) return false;
            isFloat = true;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++i_;
            text += 'e';
            // The exponent may carry its own sign, as in 1e-3.
            if (Peek() == '+' || Peek() == '-') text += s_[i_++];
            if (!DigitRun(text, 10)) return false;
            isFloat = true;
        }
        if (isFloat) {
            v.type = Type::Float;
            v.number = std::strtod(text.c_str(), nullptr);
            return true;
        }
        uint64_t magnitude = 0;
        // A negative number may reach one more than the positive maximum, so -9223372036854775808
        // fits.
        const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (sign == '-' ? 1 : 0);
        for (size_t k = intStart; k < text.size(); ++k) {
            uint64_t d = static_cast<uint64_t>(text[k] - '0');
            if (magnitude > (limit - d) / 10) return Fail("the integer does not fit 64 bits");
            magnitude = magnitude * 10 + d;
        }
        v.type = Type::Integer;
        // The sum is built in unsigned arithmetic so that a magnitude of 2^63 needs no signed
        // negation.
        v.integer = sign == '-' ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
        return true;
    }

    // A view of the caller's bytes, which must stay alive while Parse runs.
    std::string_view s_;
    std::vector<std::vector<std::string>> parts_;
    size_t i_ = 0;
    uint32_t line_ = 1;
    // Where header paths start, set by Run.
    Value* root_ = nullptr;
    std::string error_;
    // The line reported with error_, taken by Fail when the first error is recorded.
    uint32_t errorLine_ = 1;
};

}  // namespace

// A fresh parser for each call, so no state carries over between documents.
Document Parse(std::string_view bytes) { return Parser(bytes).Run(); }

}  // namespace tomlread
