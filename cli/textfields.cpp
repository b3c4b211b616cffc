// The options of a text INPUT: where its name, phone and baud-rate fields
// stand, given as COL,LEN or as sample text found on one line of the file --
// the command line's way of selecting samples in the Field Definition dialog.
#include <cctype>
#include <cstring>
#include <vector>
#include <string_view>

#include "cli/cli.h"
#include "formats/dos/textimport.h"
#include "resources/stringids.h"

namespace cli {

namespace {

constexpr const char* kFieldNames[] = {"name", "phone", "baud"};
constexpr unsigned long kMaxColumn = 0xFFFF;

// A whole unsigned decimal number no larger than `max`.
bool ParseNumber(const std::string& text, unsigned long max, unsigned long& value) {
    if (text.empty() || text.size() > 10) return false;
    value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value <= max;
}

bool ParseColumnLength(const std::string& text, uint16_t& column, uint16_t& length) {
    size_t comma = text.find(',');
    unsigned long c = 0, l = 0;
    if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), kMaxColumn, c) ||
        !ParseNumber(text.substr(comma + 1), kMaxColumn, l))
        return false;
    column = static_cast<uint16_t>(c);
    length = static_cast<uint16_t>(l);
    return true;
}

// Line `number` (from 1) of the text, cut as the import cuts it.  false
// with a usage message when the text has fewer lines.
bool SampleLine(std::string_view bytes, const std::string& shownName, unsigned long number, std::string& line,
                std::string& error) {
    std::vector<char> text(bytes.begin(), bytes.end());
    text.push_back('\0');  // the spare byte the last line may end at
    LineCursor cursor;
    cursor.textStart = text.data();
    cursor.textSize = static_cast<uint32_t>(text.size());
    unsigned long seen = 0;
    while (NextLine(cursor)) {
        if (++seen == number) {
            line.assign(cursor.lineStart, cursor.lineLength - 1);
            return true;
        }
    }
    error = "--sample " + std::to_string(number) + " is beyond the last line of " + shownName + " (it has " +
            std::to_string(seen) + ")";
    return false;
}

}  // namespace

std::vector<OptionDef> WithTextFieldOptions(std::vector<OptionDef> options) {
    // main's help explains them once, in a section of their own.
    for (const char* name : {"name", "phone", "baud", "sample"}) options.push_back({name, true, ""});
    return options;
}

const char* TextFieldHelp() {
    return "FIELDS of a text INPUT (--from text, or a name ending in .txt):\n"
           "  --name COL,LEN --phone COL,LEN --baud COL,LEN   0-based column and length of\n"
           "                  each field in every line; a field left out is not in the file\n"
           "  --sample LINE   then give --name, --phone and --baud as TEXT: a sample of the\n"
           "                  field as it stands on line LINE (from 1) of INPUT\n"
           "Every line that reaches the column of each given field becomes one entry.\n";
}

bool HasTextFieldOptions(const Args& args) {
    for (const char* name : {"name", "phone", "baud", "sample"})
        if (args.Has(name)) return true;
    return false;
}

int SetTextFields(const Args& args, std::string_view bytes, const std::string& shownName,
                  FieldDefinitionValues& fields) {
    uint16_t columns[3] = {}, lengths[3] = {};
    std::string line;
    unsigned long lineNumber = 0;
    bool sample = args.Has("sample");
    if (sample) {
        if (!ParseNumber(args.Value("sample"), 0xFFFFFFFFul, lineNumber) || lineNumber == 0)
            return UsageError("--sample needs a line number from 1, not '" + args.Value("sample") + "'");
        if (!args.Has("name") && !args.Has("phone") && !args.Has("baud"))
            return UsageError("--sample needs --name, --phone or --baud as sample text");
        std::string error;
        if (!SampleLine(bytes, shownName, lineNumber, line, error)) return UsageError(error);
    }
    for (int f = 0; f < 3; ++f) {
        std::string option = kFieldNames[f];
        if (!args.Has(option)) continue;
        std::string value = args.Value(option);
        if (!sample) {
            if (!ParseColumnLength(value, columns[f], lengths[f]))
                return UsageError("--" + option + " needs COL,LEN (0-based column and length, each 0 to 65535), not '" +
                                  value + "'");
            continue;
        }
        if (value.empty()) return UsageError("--" + option + " needs sample text");
        size_t at = line.find(value);
        if (at == std::string::npos)
            return UsageError("--" + option + " '" + value + "' is not on line " + std::to_string(lineNumber) + " of " +
                              shownName);
        if (at > kMaxColumn || value.size() > kMaxColumn)
            return UsageError("--" + option + " '" + value + "' lies beyond column 65535 of line " +
                              std::to_string(lineNumber));
        columns[f] = static_cast<uint16_t>(at);
        lengths[f] = static_cast<uint16_t>(value.size());
    }
    fields = {columns[0], lengths[0], columns[1], lengths[1], columns[2], lengths[2]};
    return kExitOk;
}

}  // namespace cli
