// dialmorph: the command-line converter.  It runs the same format code as the
// desktop program, through the pipeline (pipeline/convert.h), on the portable
// platform.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "version.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Builds the help text from the command table: a synopsis line for each command, then each
// command's summary and the help of those of its options that have any, then the text-field
// section and the readable TYPE names. Options with empty help, such as the text field options and
// the "help" option main adds, are not listed per command.
void PrintHelp() {
    std::string text = "usage:\n";
    for (const cli::Command& c : cli::Commands()) text += "  dialmorph " + c.synopsis + "\n";
    text += "  dialmorph convert --from text [FIELDS] --to TYPE INPUT.txt OUTPUT\n";
    text += "  dialmorph list --from text [FIELDS] [--json] INPUT.txt\n";
    text += "  dialmorph --help | --version\n\n";
    for (const cli::Command& c : cli::Commands()) {
        text += c.name + ": " + c.summary + "\n";
        for (const cli::OptionDef& o : c.options)
            if (!o.help.empty()) text += "  " + o.help + "\n";
    }
    text += "\n";
    text += cli::TextFieldHelp();
    text += "\nTYPE: " + dialmorph::TypeNames(false) + "\n";
    text += "INPUT or OUTPUT '-' is standard input or output.\n";
    text += "Exit status: 0 done (warnings included), 1 failed, 2 wrong usage.\n";
    std::fputs(text.c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Without binary mode, Windows would translate line endings in directory bytes read from or
    // written to '-'.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Whole directories go to stdout: fewer, larger writes.
    static char outBuffer[1 << 16];
    // setvbuf has to come before any output. The buffer is static, so it still exists when stdout
    // is flushed after main returns.
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    if (argc < 2) return cli::UsageError("no command given");
    std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        PrintHelp();
        return cli::kExitOk;
    }
    if (first == "--version") {
        std::printf("dialmorph %s\n", DIALMORPH_VERSION);
        return cli::kExitOk;
    }
    for (const cli::Command& c : cli::Commands()) {
        if (c.name != first) continue;
        // "dialmorph convert -h" asks for help as "--help" does.
        for (int i = 2; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
            if (std::strcmp(argv[i], "-h") == 0) {
                PrintHelp();
                return cli::kExitOk;
            }
        }
        std::vector<cli::OptionDef> defs = c.options;
        // Added with empty help, so the option is accepted for every command without showing in
        // its help lines.
        defs.push_back({"help", false, ""});
        cli::Args args;
        std::string error;
        if (!cli::ParseArgs(argc, argv, 2, defs, args, error)) return cli::UsageError(error);
        if (args.Has("help")) {
            PrintHelp();
            return cli::kExitOk;
        }
        // The command's own status, 0, 1 or 2, becomes the exit status.
        return c.run(args);
    }
    // Reached only when no command name matched the first argument.
    return cli::UsageError("unknown command '" + first + "'");
}
