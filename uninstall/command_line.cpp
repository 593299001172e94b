// Command-line reading.
#include "uninstall/command_line.h"

#include <cstdlib>

#include "config/paths.h"

namespace {

// Compares the upper-cased argument, so "/s" matches "/S"; the name passed must be in capitals.
bool SameSwitch(const std::string& argument, const char* name) { return UpperCase(argument) == name; }

// Reads a decimal handle number: the whole text must be read to its end, so "12x" fails, and zero
// is refused as no handle.
bool ReadHandle(const std::string& text, uintptr_t& handle) {
    if (text.empty()) return false;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || value == 0) return false;
    handle = static_cast<uintptr_t>(value);
    return true;
}

}  // namespace

bool ParseUninstallArguments(const std::vector<std::string>& arguments, UninstallArguments& parsed, std::string& error) {
    parsed = UninstallArguments();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (SameSwitch(argument, "/S")) {
            parsed.silent = true;
        } else if (SameSwitch(argument, "/HANDOFF")) {
            // /HANDOFF takes the four arguments after it: with the switch at index 0, five
            // arguments pass this check and four fail.
            if (i + 4 >= arguments.size()) {
                error = "/HANDOFF needs a process, a pipe, a file and a program";
                return false;
            }
            if (!ReadHandle(arguments[i + 1], parsed.firstProcess) || !ReadHandle(arguments[i + 2], parsed.resultPipe) ||
                !ReadHandle(arguments[i + 3], parsed.copyFile)) {
                error = "/HANDOFF needs three handle numbers";
                return false;
            }
            parsed.firstProgram = arguments[i + 4];
            parsed.handedOff = true;
            // Skips the four values, so the loop's ++i moves past the program.
            i += 4;
        } else if (!argument.empty() && argument[0] == '/') {
            error = "unknown switch '" + argument + "' (uninstall.exe [/S] [LOG])";
            return false;
        } else if (parsed.logPath.empty() && !argument.empty()) {
            parsed.logPath = argument;
        } else {
            error = "more than one log named (uninstall.exe [/S] [LOG])";
            return false;
        }
    }
    return true;
}

std::string HandoffCommandLine(const std::string& copyProgram, const UninstallArguments& parsed) {
    std::string line = QuoteArgument(copyProgram);
    if (parsed.silent) line += " /S";
    line += " " + QuoteArgument(parsed.logPath);
    // Same order as ParseUninstallArguments reads them: process, pipe, file, then program.
    line += " /HANDOFF " + std::to_string(parsed.firstProcess) + " " + std::to_string(parsed.resultPipe) + " " +
            std::to_string(parsed.copyFile) + " " + QuoteArgument(parsed.firstProgram);
    return line;
}
