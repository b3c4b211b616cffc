// A TOML 1.0 reader for IcyTerm's phone book: the whole syntax (four string
// forms and their escapes, dotted keys, tables and arrays of tables, inline
// tables, multi-line arrays, every number and date form, CR LF, a byte-order
// mark), into a tree that keeps keys in the order of the file.  A pure
// function of bytes: a document that is no TOML gives the line and the reason.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tomlread {

enum class Type : uint8_t {
    String,
    Integer,
    Float,
    Bool,
    OffsetDateTime,  // text: "YYYY-MM-DDTHH:MM:SS[.frac](Z|+HH:MM|-HH:MM)"
    LocalDateTime,   // text: "YYYY-MM-DDTHH:MM:SS[.frac]"
    LocalDate,       // text: "YYYY-MM-DD"
    LocalTime,       // text: "HH:MM:SS[.frac]"
    Array,
    Table,
};

struct Value {
    Type type = Type::Table;
    uint8_t flags = 0;  // how a table or array came to be (see tomlread.cpp)
    bool boolean = false;
    uint32_t line = 0;  // where the value (or the table's header) starts
    int64_t integer = 0;
    double number = 0;
    std::string text;          // a string, or a date or time as written ('T' and 'Z' upper case)
    std::vector<Value> items;  // an array's items
    // A table's keys and values, in the order of the file.
    std::vector<std::string> keys;
    std::vector<Value> members;

    bool Is(Type t) const { return type == t; }
    const Value* Find(std::string_view key) const;
    Value* FindMut(std::string_view key);
};

struct Document {
    bool ok = false;
    std::string error;  // when !ok: "line N: reason", one line
    Value root;
};

Document Parse(std::string_view bytes);

}  // namespace tomlread
