// External commands' words and program names (see external_command.h).
#include "config/external_command.h"

#include "config/command_words.h"
#include "config/define_table.h"
#include "config/paths.h"

namespace {

// Characters that neither the C run-time's splitter nor cmd.exe reads as more than themselves:
// a value made of these alone needs no quotes. Bytes of UTF-8 sequences count as letters.
bool IsPlainCharacter(unsigned char c) {
    if (c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    switch (c) {
    case '\\': case '/': case ':': case '.': case '_': case '-': case '+': case '@': case '#': case '$':
    case '~': case '[': case ']': case '{': case '}': case '\'':
        return true;
    default:
        return false;
    }
}

bool IsPlain(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word) {
        if (!IsPlainCharacter(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// A word the splitter gives back as it is when it stands bare: not empty, no blank, no quote.
bool SplitsBackWhole(const std::string& word) {
    return !word.empty() && word.find_first_of(" \t\"") == std::string::npos;
}

}  // namespace

std::string CommandParameters(const std::string& params, const DefineTable& defines) {
    // The splitter reads its first word as a program name, by other rules: a stand-in takes it.
    std::vector<std::string> words = SplitCommandLine("program " + params);
    std::string joined;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& written = words[i];
        const std::string expanded = defines.Expand(written);
        const bool keepAsWritten = expanded == written ? SplitsBackWhole(expanded) : IsPlain(expanded);
        if (!joined.empty()) joined += ' ';
        joined += keepAsWritten ? expanded : QuoteArgument(expanded);
    }
    return joined;
}

bool IsBareProgramName(const std::string& program) {
    return !program.empty() && program.find_first_of("\\/:") == std::string::npos;
}

std::vector<std::string> BareProgramCandidates(const std::string& program, const std::vector<std::string>& folders) {
    std::vector<std::string> candidates;
    const bool hasExtension = program.find('.') != std::string::npos;
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        const std::string base = IsPathSeparator(folder.back()) ? folder : folder + "\\";
        candidates.push_back(base + program);
        if (!hasExtension) candidates.push_back(base + program + ".exe");
    }
    return candidates;
}
