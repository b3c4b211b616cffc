// The TOML reader: every form TOML 1.0 has read into the same tree, and every
// document that is no TOML refused with the line and the reason.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "formats/lists/tomlread.h"

namespace {

using tomlread::Type;
using tomlread::Value;

// A short, exact picture of a tree: s"text" i42 f1.5 b1 d"date" [..] {k=..}.
std::string Dump(const Value& v) {
    // The keys come out in the order the tree holds them, so the order of the tree is checked too.
    switch (v.type) {
    case Type::String: return "s\"" + v.text + "\"";
    case Type::Integer: return "i" + std::to_string(v.integer);
    case Type::Float: {
        // NaN gets its own spelling instead of %g's output.
        if (std::isnan(v.number)) return "fnan";
        char buf[40];
        // %g keeps six significant digits, so 224_617.445_991 reads back as f224617.
        std::snprintf(buf, sizeof buf, "f%g", v.number);
        return buf;
    }
    case Type::Bool: return v.boolean ? "b1" : "b0";
    case Type::OffsetDateTime: return "odt" + v.text;
    case Type::LocalDateTime: return "ldt" + v.text;
    case Type::LocalDate: return "ld" + v.text;
    case Type::LocalTime: return "lt" + v.text;
    case Type::Array: {
        std::string out = "[";
        for (size_t k = 0; k < v.items.size(); ++k) out += (k ? " " : "") + Dump(v.items[k]);
        return out + "]";
    }
    case Type::Table: {
        std::string out = "{";
        for (size_t k = 0; k < v.keys.size(); ++k) out += (k ? " " : "") + v.keys[k] + "=" + Dump(v.members[k]);
        return out + "}";
    }
    }
    // Reached only by a type value outside the cases above.
    return "?";
}

// The cases include several allowed orders of definition. Defining [a] after [a.b] is allowed.
// [x.sub] belongs to the latest [[x]] item, and [[x.list]] goes into the second x. A lower-case t
// or a space between the date and the time reads back with the upper-case T.
TEST(TomlRead, EveryFormReadsIntoTheTree) {
    struct Case {
        const char* toml;
        const char* tree;
    } cases[] = {
        {"", "{}"},
        {"\xEF\xBB\xBF# only a comment\r\n\r\n", "{}"},
        {"a = \"x\"\r\nb = 'y' # c\n", "{a=s\"x\" b=s\"y\"}"},
        {"\"quoted key\" = 1\n'lit.key' = 2\nbare-key_9 = 3\n", "{quoted key=i1 lit.key=i2 bare-key_9=i3}"},
        {"a . b = 1\na.c = 2\n", "{a={b=i1 c=i2}}"},
        {"s = \"\\b\\t\\n\\f\\r\\\"\\\\\\u00e9\\U0001F600\"", "{s=s\"\b\t\n\f\r\"\\\xC3\xA9\xF0\x9F\x98\x80\"}"},
        {"s = \"\"\"\nline\r\n  two \\\n\n   joined\"\"\"", "{s=s\"line\n  two joined\"}"},
        {"s = \"\"\"q\"\"\"\"\"", "{s=s\"q\"\"\"}"},
        {"s = '''\n\\n 'raw' ''''", "{s=s\"\\n 'raw' '\"}"},
        {"i = [+99, 42, 0, -17, 1_000, 0xDEAD_beef, 0o755, 0b1101, -9223372036854775808]",
         "{i=[i99 i42 i0 i-17 i1000 i3735928559 i493 i13 i-9223372036854775808]}"},
        {"f = [1.5, -0.01, 5e+22, 1e06, -2E-2, 6.626e-34, 224_617.445_991, inf, -inf, nan]",
         "{f=[f1.5 f-0.01 f5e+22 f1e+06 f-0.02 f6.626e-34 f224617 finf f-inf fnan]}"},
        {"b = [true, false]", "{b=[b1 b0]}"},
        {"d = [1979-05-27T07:32:00Z, 1979-05-27t00:32:00.999999-07:00, 1979-05-27 07:32:00+01:30, "
         "1979-05-27T07:32:00, 1979-05-27, 07:32:00.5, 2000-02-29]",
         "{d=[odt1979-05-27T07:32:00Z odt1979-05-27T00:32:00.999999-07:00 odt1979-05-27T07:32:00+01:30 "
         "ldt1979-05-27T07:32:00 ld1979-05-27 lt07:32:00.5 ld2000-02-29]}"},
        {"a = [\n  1, # one\n  [2, 'x'],\n  { k = 3 },\n]\n", "{a=[i1 [i2 s\"x\"] {k=i3}]}"},
        {"t = { a = 1, b.c = \"x\", e = {} }", "{t={a=i1 b={c=s\"x\"} e={}}}"},
        {"[a.b]\nx = 1\n[a]\ny = 2\n[a.b.c]\n", "{a={b={x=i1 c={}} y=i2}}"},
        {"[t]\np.q = 1\n[t.p.r]\ns = 2\n", "{t={p={q=i1 r={s=i2}}}}"},
        {"[[x]]\nn = 1\n[x.sub]\nm = 2\n[[x]]\nn = 3\n[[x.list]]\n", "{x=[{n=i1 sub={m=i2}} {n=i3 list=[{}]}]}"},
        {"[ a . \"b c\" ]\n", "{a={b c={}}}"},
    };
    for (const Case& c : cases) {
        tomlread::Document d = tomlread::Parse(c.toml);
        // Stops at the first document that fails to parse and shows its error.
        ASSERT_TRUE(d.ok) << c.toml << "\n" << d.error;
        EXPECT_EQ(Dump(d.root), c.tree) << c.toml;
    }
}

TEST(TomlRead, WhatIsNoTomlIsRefusedWithItsLineAndReason) {
    struct Case {
        const char* toml;
        const char* error;  // the start of the message
    } cases[] = {
        {"a = 1\nb = \n", "line 2: expected a value, found the end of the line"},
        {"a = 1\na = 2\n", "line 2: the key a is defined twice"},
        {"a.b = 1\na.b.c = 2\n", "line 2: the key a.b is already defined"},
        {"[a]\n[a]\n", "line 2: [a]: the table is defined twice"},
        {"a.b = 1\n[a]\n", "line 2: [a]: the table is defined twice"},
        {"[a.b]\nc = 1\n[a]\nb.d = 2\n", "line 4: the key b is already defined"},
        {"t = { a = 1 }\n[t]\n", "line 2: [t]: the table is defined twice"},
        {"t = { a = 1 }\nt.b = 2\n", "line 2: the key t is already defined"},
        {"t = { a = 1 }\n[t.x]\n", "line 2: the key t is already defined as a value"},
        {"a = [1]\n[[a]]\n", "line 2: [[a]]: a is already defined and is no array of tables"},
        {"[[a]]\n[a]\n", "line 2: [a]: the table is defined twice"},
        {"t = { a = 1,\n b = 2 }\n", "line 1: expected a key, found the end of the line"},
        {"t = { a = 1, }\n", "line 1: expected a key, found '}'"},
        {"s = \"open\n", "line 1: expected the closing '\"' of the string on its line, found the end of the line"},
        {"s = \"\\q\"\n", "line 1: expected an escape"},
        {"s = \"\\uD800\"\n", "line 1: \\u names no Unicode character"},
        {"s = \"\\u12\"\n", "line 1: \\u needs 4 hex digits"},
        {"s = \"a\x01\"\n", "line 1: expected the closing"},
        {"s = '''\nx\n", "line 3: the multi-line string is not closed"},
        {"s = \"\"\"a\"\"\"\"\"\"\n", "line 1: more than two quotes"},
        {"# bell \x07\n", "line 1: expected text of a comment, found the control character U+0007"},
        {"a = 01\n", "line 1: a number has no leading zeros"},
        {"a = 1__0\n", "line 1: '_' stands only between digits"},
        {"a = 9223372036854775808\n", "line 1: the integer does not fit 64 bits"},
        {"a = 1.\n", "line 1: expected a digit"},
        {"a = 2021-02-29\n", "line 1: no such date"},
        {"a = 07:32\n", "line 1: a time is HH:MM:SS"},
        {"a = 1979-05-27T07:32:00+1\n", "line 1: a time offset is +HH:MM or -HH:MM"},
        {"a = true false\n", "line 1: expected the end of the line, found 'f'"},
        {"\n\n\xC3\xA9 = 1\n", "line 3: expected a key, a [table] or a comment, found '\xC3\xA9'"},
        {"a = \"\xFF\"\n", "line 1: bytes that are no UTF-8"},
        {"a = 1\rb = 2\n", "line 1: expected the end of the line, found the end of the line"},
        {"[a\n", "line 1: expected ']'"},
        {"[[a]\n", "line 1: expected ']]'"},
        {"a = \"\"\"x\"\"\" = 1\n", "line 1: expected the end of the line"},
        {"\"\"\"k\"\"\" = 1\n", "line 1: a key cannot be a multi-line string"},
    };
    for (const Case& c : cases) {
        tomlread::Document d = tomlread::Parse(c.toml);
        EXPECT_FALSE(d.ok) << c.toml;
        // rfind(..., 0) == 0 checks that the message starts with the expected text.
        EXPECT_EQ(d.error.rfind(c.error, 0), 0u) << c.toml << "\n" << d.error;
        // The message is one line with no line breaks.
        EXPECT_EQ(d.error.find('\n'), std::string::npos) << d.error;
        // A refused document leaves no half-built tree in root.
        EXPECT_TRUE(d.root.keys.empty());
    }
}

TEST(TomlRead, DeepNestingIsRefusedNotRecursedInto) {
    // 100000 open brackets exceed the limit of 100 in the message, and the parse is refused
    // instead of recursing that deep.
    std::string deep = "a = " + std::string(100000, '[') + std::string(100000, ']');
    tomlread::Document d = tomlread::Parse(deep);
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.error.find("nested more than 100 deep"), std::string::npos) << d.error;
    std::string inlineDeep = "a = ";
    // 50000 nested inline tables, never closed, are refused too.
    for (int i = 0; i < 50000; ++i) inlineDeep += "{ b = ";
    EXPECT_FALSE(tomlread::Parse(inlineDeep).ok);
}

TEST(TomlRead, ValuesKnowTheirLine) {
    tomlread::Document d = tomlread::Parse("# x\n\n[[e]]\nk = 1\n\n[[e]]\nk = \"\"\"\n\n\"\"\"\nj = 2\n");
    ASSERT_TRUE(d.ok) << d.error;
    const Value& e = *d.root.Find("e");
    ASSERT_EQ(e.items.size(), 2u);
    // An array-of-tables item takes the line of its header, and a key/value pair takes the line
    // where its value starts.
    EXPECT_EQ(e.items[0].line, 3u);
    EXPECT_EQ(e.items[0].Find("k")->line, 4u);
    EXPECT_EQ(e.items[1].Find("k")->line, 7u);
    EXPECT_EQ(e.items[1].Find("j")->line, 10u);
}

}  // namespace
