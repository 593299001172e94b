// Command-line words (see command_words.h).
#include "config/command_words.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Backslashes are doubled only where a quote follows them; for example a\"b becomes "a\\\"b",
// since one backslash before a quote gives 2·1+1 = 3.
std::string QuoteArgument(const std::string& argument) {
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            // Backslashes are held back until the next character shows whether they precede a
            // quote.
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // Doubling trailing backslashes keeps the closing quote from being read as a literal one.
    out.append(backslashes * 2, '\\');  // before the closing quote
    return out + "\"";
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> arguments;
    size_t i = 0, n = commandLine.size();
    // The program name: no escapes.
    std::string program;
    // A quoted program name runs to the next quote, or to the end when none closes it.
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
                // Three backslashes and a quote give one backslash and a literal quote; two give
                // one backslash and toggle quoting.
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
        // A word written as "" alone is kept as an empty argument.
        arguments.push_back(argument);
    }
    return arguments;
}
