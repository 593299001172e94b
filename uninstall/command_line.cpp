// Command-line reading.
#include "uninstall/command_line.h"

#include <cstdlib>

#include "config/paths.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool SameSwitch(const std::string& argument, const char* name) { return UpperCase(argument) == name; }

bool ReadHandle(const std::string& text, uintptr_t& handle) {
    if (text.empty()) return false;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || value == 0) return false;
    handle = static_cast<uintptr_t>(value);
    return true;
}

// One argument quoted so that SplitCommandLine gives it back whole.
std::string Quoted(const std::string& argument) {
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');  // before the closing quote
    return out + "\"";
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> arguments;
    size_t i = 0, n = commandLine.size();
    // The program name: no escapes.
    std::string program;
    if (i < n && commandLine[i] == '"') {
        size_t close = commandLine.find('"', i + 1);
        program = commandLine.substr(i + 1, (close == std::string::npos ? n : close) - i - 1);
        i = close == std::string::npos ? n : close + 1;
    } else {
        while (i < n && !IsBlank(commandLine[i])) program += commandLine[i++];
    }
    arguments.push_back(program);
    for (;;) {
        while (i < n && IsBlank(commandLine[i])) ++i;
        if (i >= n) break;
        std::string argument;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(commandLine[i]))) {
            size_t backslashes = 0;
            while (i < n && commandLine[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < n && commandLine[i] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && i + 1 < n && commandLine[i + 1] == '"') {
                    argument += '"';  // "" inside quotes: a literal quote
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
                continue;
            }
            argument.append(backslashes, '\\');
            if (i < n && (quoted || !IsBlank(commandLine[i]))) argument += commandLine[i++];
        }
        arguments.push_back(argument);
    }
    return arguments;
}

bool ParseUninstallArguments(const std::vector<std::string>& arguments, UninstallArguments& parsed, std::string& error) {
    parsed = UninstallArguments();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (SameSwitch(argument, "/S")) {
            parsed.silent = true;
        } else if (SameSwitch(argument, "/HANDOFF")) {
            if (i + 3 >= arguments.size()) {
                error = "/HANDOFF needs a process, a pipe and a program";
                return false;
            }
            if (!ReadHandle(arguments[i + 1], parsed.firstProcess) || !ReadHandle(arguments[i + 2], parsed.resultPipe)) {
                error = "/HANDOFF needs two handle numbers";
                return false;
            }
            parsed.firstProgram = arguments[i + 3];
            parsed.handedOff = true;
            i += 3;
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
    std::string line = Quoted(copyProgram);
    if (parsed.silent) line += " /S";
    line += " " + Quoted(parsed.logPath);
    line += " /HANDOFF " + std::to_string(parsed.firstProcess) + " " + std::to_string(parsed.resultPipe) + " " +
            Quoted(parsed.firstProgram);
    return line;
}
