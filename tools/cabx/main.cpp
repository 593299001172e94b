// cabx: lists, tests and extracts cabinets, and the cabinet inside an installer built by this
// project, with the installer's own decoder. Exit codes: 0 success, 1 failure, 2 usage error.
#include <cstdio>
#include <string>

#include "tools/cabx/commands.h"
#include "tools/console/console_text.h"
#include "tools/console/tool_main.h"

namespace {

// Printed on stdout for --help or -h, and on stderr after the message of every usage error.
const char Usage[] =
    "usage: cabx list FILE\n"
    "       cabx test FILE\n"
    "       cabx extract [-d DIR] [-p PREFIX] FILE\n"
    "\n"
    "FILE is a cabinet or an installer carrying one; the next cabinets of a set are looked for\n"
    "beside FILE.\n"
    "  list     one line per entry: size, DOS date and time, attributes (r h s a x), name\n"
    "  test     decode every entry without writing; print '<md5>  <name>' for each, in list\n"
    "           order (the folders of a cabinet are decoded side by side)\n"
    "  extract  write the entries under DIR (default: the current folder); with -p only those\n"
    "           whose names begin with PREFIX, with PREFIX removed (the folders of a cabinet\n"
    "           are decoded side by side). Entries whose names would leave DIR are refused.\n"
    "Exit status: 0 success, 1 failure (the error's name and a sentence on stderr), 2 usage.\n";

// Returns 2, the usage exit status, so callers can return its result directly.
int UsageError(const char* message) {
    PrintText(stderr, "cabx: %s\n%s", message, Usage);
    return 2;
}

}  // namespace

int ToolMain(const std::vector<std::string>& argv) {
    const int argc = int(argv.size());
    // --help or -h as the first argument wins over anything after it, even a bad command.
    if (argc >= 2 && (argv[1] == "--help" || argv[1] == "-h")) {
        WriteText(stdout, Usage);
        return 0;
    }
    if (argc < 2) return UsageError("no command given");

    CabxOptions options;
    const std::string command = argv[1];
    if (command == "list") {
        options.command = CabxOptions::List;
    } else if (command == "test") {
        options.command = CabxOptions::Test;
    } else if (command == "extract") {
        options.command = CabxOptions::Extract;
    } else {
        return UsageError(("unknown command '" + command + "'").c_str());
    }

    int i = 2;
    // Arguments are options while they begin with '-' and are longer than one character: a lone
    // "-" ends the options and is taken as FILE, while a FILE name beginning with '-' is refused
    // as an unknown option.
    for (; i < argc && argv[i].size() > 1 && argv[i][0] == '-'; ++i) {
        const std::string flag = argv[i];
        // Only extract takes options, and only -d and -p; list and test refuse any flag.
        if (options.command != CabxOptions::Extract || (flag != "-d" && flag != "-p")) {
            return UsageError(("unknown option '" + flag + "'").c_str());
        }
        // The value is the next argument even if it begins with '-'; a repeated option keeps its
        // last value.
        if (i + 1 >= argc) return UsageError(("option " + flag + " needs a value").c_str());
        (flag == "-d" ? options.directory : options.prefix) = argv[++i];
    }
    // Exactly one argument must be left: for "cabx extract -d out a.cab", i ends at 4 and argc is
    // 5, so argv[4] is FILE.
    if (i + 1 != argc) return UsageError(i == argc ? "no FILE given" : "more than one FILE given");
    options.file = argv[i];
    return RunCommand(options);
}
