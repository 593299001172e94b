// Checking values against the schema's patterns. The schema counts characters, so UTF-8 text
// is counted by its lead bytes.
#include "tools/mksetup/winget_fields.h"

#include <cstring>
#include <vector>

#include "config/paths.h"

namespace {

// Limits from the winget schema for the identifier, its parts, the version and the URL.
// CheckLength applies the total lengths and CheckPackageIdentifier applies the part counts and
// sizes.
constexpr size_t MaxIdentifierLength = 128;
constexpr size_t MaxIdentifierPartLength = 32;
constexpr size_t MinIdentifierParts = 2;
constexpr size_t MaxIdentifierParts = 8;
constexpr size_t MaxVersionLength = 128;
constexpr size_t MaxUrlLength = 2048;

// Every byte that is not a UTF-8 continuation byte (10xxxxxx) counts as one character, so "é" (C3
// A9) counts 1. Malformed UTF-8 is not rejected, only counted this way.
size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
    return count;
}

// The characters both patterns refuse: \ / : * ? " < > | and the control characters.
bool IsForbiddenInNames(unsigned char c) { return (c >= 0x01 && c <= 0x1F) || (c != 0 && std::strchr("\\/:*?\"<>|", c)); }

// What the schema's regular expressions take for whitespace beyond ASCII, in UTF-8: the
// no-break spaces, the typographic spaces, the line and paragraph separators, U+0085 and U+FEFF.
const char* const WideSpaces[] = {
    "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
    "\xE3\x80\x80", "\xEF\xBB\xBF",
};

bool HasSpace(const std::string& text) {
    // ASCII whitespace is found with one scan. Each multi-byte space is then searched for as a
    // substring, since a single byte cannot match it.
    if (text.find_first_of(" \t\n\v\f\r") != std::string::npos) return true;
    for (const char* space : WideSpaces) {
        if (text.find(space) != std::string::npos) return true;
    }
    return false;
}

// A regular expression's '.' stops at these: \n, \r, U+2028 and U+2029.
bool HasLineBreak(const std::string& text) {
    // The two separators are three-byte UTF-8 sequences, so they are searched for as substrings
    // next to the single-byte \r and \n.
    return text.find_first_of("\r\n") != std::string::npos || text.find("\xE2\x80\xA8") != std::string::npos ||
           text.find("\xE2\x80\xA9") != std::string::npos;
}

// The result always has at least one part: "" gives one empty part, "a..b" gives "a", "" and "b",
// and a trailing dot leaves an empty last part. CheckPackageIdentifier refuses all of these empty
// parts.
std::vector<std::string> SplitAtDots(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '.') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

}  // namespace

// The limit applies to characters as CharacterCount counts them, not to bytes. The message names
// the field and quotes the whole value.
bool CheckLength(const std::string& field, const std::string& text, size_t maxLength, std::string& error) {
    if (CharacterCount(text) <= maxLength) return true;
    error = field + " '" + text + "' is longer than the " + std::to_string(maxLength) +
            " characters a winget manifest takes";
    return false;
}

bool CheckPackageIdentifier(const std::string& id, std::string& error) {
    const std::string rule = "winget's package identifier is 2 to 8 parts joined by '.' (Publisher.Game), "
                             "each 1 to 32 characters without spaces or \\ / : * ? \" < > |";
    const std::vector<std::string> parts = SplitAtDots(id);
    // A single part such as "Game" fails here. "Publisher.Game" has 2 parts and passes.
    bool fits = parts.size() >= MinIdentifierParts && parts.size() <= MaxIdentifierParts;
    for (const std::string& part : parts) {
        // Once fits is false, it stays false for the remaining parts, so the one error message
        // covers every kind of failure.
        fits = fits && !part.empty() && CharacterCount(part) <= MaxIdentifierPartLength;
        for (unsigned char c : part) fits = fits && !IsForbiddenInNames(c);
        fits = fits && !HasSpace(part);
    }
    if (!fits) {
        error = "--id '" + id + "' is no package identifier: " + rule;
        return false;
    }
    // The total is checked only after the shape passes. Eight parts of 32 characters plus 7 dots
    // make 263 characters, so a well-formed identifier can still fail the 128 limit.
    return CheckLength("--id", id, MaxIdentifierLength, error);
}

bool CheckPackageVersion(const std::string& version, std::string& error) {
    // Unlike the identifier, a version is not checked for whitespace or dots, so "1.0 beta"
    // passes.
    bool fits = !version.empty();
    for (unsigned char c : version) fits = fits && !IsForbiddenInNames(c);
    if (!fits) {
        error = "'" + version + "' is no package version: winget takes 1 to 128 characters without \\ / : * ? \" < > |";
        return false;
    }
    return CheckLength("the version", version, MaxVersionLength, error);
}

bool CheckInstallerUrl(const std::string& url, std::string& error) {
    const std::string head = UpperCase(url.substr(0, 8));
    const size_t schemeLength = head.compare(0, 7, "HTTP://") == 0 ? 7 : head.compare(0, 8, "HTTPS://") == 0 ? 8 : 0;
    if (schemeLength == 0 || url.size() == schemeLength || HasLineBreak(url)) {
        error = "--url '" + url + "' is no download address: winget takes an http:// or https:// address";
        return false;
    }
    return CheckLength("--url", url, MaxUrlLength, error);
}
