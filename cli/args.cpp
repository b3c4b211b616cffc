/*
 * Splits argv from `first` on into positional words and the options of `defs`; an option's value
 * follows "=" or is the next word, and a repeatable option also collects every value in order.
 */
#include <cstring>

#include "cli/cli.h"

namespace cli {

bool ParseArgs(int argc, char** argv, int first, const std::vector<OptionDef>& defs, Args& out, std::string& error) {
    bool optionsEnded = false;
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        // Words not starting with "--", and every word after "--", are positional; a single-dash
        // word such as "-x" is rejected, while "-" itself stays positional.
        if (optionsEnded || arg == "-" || arg.rfind("--", 0) != 0) {
            if (!optionsEnded && arg.size() > 1 && arg[0] == '-' && arg != "-") {
                error = "unknown option " + arg;
                return false;
            }
            out.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg.substr(2), value;
        bool inlineValue = false;
        if (size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        const OptionDef* def = nullptr;
        for (const OptionDef& d : defs)
            if (d.name == name) def = &d;
        if (!def) {
            error = "unknown option --" + name;
            return false;
        }
        if (out.Has(name) && !def->repeatable) {
            error = "--" + name + " is given twice";
            return false;
        }
        if (def->takesValue && !inlineValue) {
            // The next word is this option's value, unless it is one of the
            // options itself: "--codepage --json" lacks the code page.
            bool nextIsOption = false;
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) == 0) {
                std::string next = argv[i + 1] + 2;
                next = next.substr(0, next.find('='));
                // Only a defined option name counts here, so an undefined "--foo" after the option
                // is taken as its value.
                for (const OptionDef& d : defs) nextIsOption = nextIsOption || d.name == next;
            }
            if (i + 1 >= argc || nextIsOption) {
                error = "--" + name + " needs a value";
                return false;
            }
            value = argv[++i];
        } else if (!def->takesValue && inlineValue) {
            error = "--" + name + " takes no value";
            return false;
        }
        // A flag stores "" here; for a repeatable option, values keeps the last value while lists
        // keeps each one.
        out.values[name] = value;
        if (def->repeatable) out.lists[name].push_back(value);
    }
    return true;
}

}  // namespace cli
