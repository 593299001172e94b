// Path helpers shared by the driver, the pages and the install steps.
#include "config/paths.h"

#include <algorithm>
#include <cerrno>

#include "filerange/file_names.h"
#include "text/utf8.h"

namespace {

// The characters Windows refuses in a name, besides the controls. '/' and '\\' are here too: a
// component handed in on its own must not hold a separator.
constexpr std::string_view ForbiddenInNames = "<>:\"/\\|?*";

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Windows takes a component for a device when what stands before its first dot, trailing
// spaces removed, is a device's name: "NUL", "nul.txt" and "Nul .tar.gz" are all the null
// device. COM and LPT ports count from 0 to 9 and also with the superscript digits ¹ ² ³.
bool IsDeviceName(std::string_view component) {
    std::string_view base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    if (base.size() > 7) return false;  // longer than "CONOUT$"
    const std::string upper = UpperCase(std::string(base));
    static const char* const Devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : Devices) {
        if (upper == device) return true;
    }
    if (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0) return false;
    const std::string number = upper.substr(std::min<size_t>(3, upper.size()));
    // one digit, or superscript one, two or three (U+00B9, U+00B2, U+00B3 in UTF-8)
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

// Position of the last separator of either kind, or npos.
size_t LastSeparator(const std::string& path) {
    return path.find_last_of("\\/");
}

}  // namespace

bool IsSafeNameComponent(std::string_view component) {
    if (component.empty() || component.back() == '.' || component.back() == ' ') return false;
    char32_t codePoint;
    size_t length;
    for (size_t at = 0; at < component.size(); at += length) {
        if (!DecodeUtf8(component, at, codePoint, length)) return false;
        if (IsControl(codePoint)) return false;
        if (codePoint < 0x80 && ForbiddenInNames.find(static_cast<char>(codePoint)) != std::string_view::npos) return false;
    }
    return !IsDeviceName(component);
}

std::string DirectoryPart(const std::string& path) {
    size_t at = LastSeparator(path);
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

std::string FileNamePart(const std::string& path) {
    size_t at = LastSeparator(path);
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string RootPart(const std::string& path) {
    // The search starts at index 2 so that a leading "\\" or a drive's "C:" stays whole.
    size_t at = path.size() > 2 ? path.find_first_of("\\/", 2) : std::string::npos;
    return at == std::string::npos ? path : path.substr(0, at);
}

std::string StripTrailingSeparator(const std::string& path) {
    if (!path.empty() && IsPathSeparator(path.back())) return path.substr(0, path.size() - 1);
    return path;
}

std::string TwoDigits(unsigned value) {
    return std::string(1, char('0' + value / 10 % 10)) + char('0' + value % 10);
}

std::string UpperCase(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

bool CreateFolder(const std::string& path) { return CreateOneFolder(path); }

// The deepest folder is tried first: usually it or its parent is there already, and each
// create is a call to the system (under Wine, a round trip to its server). Only when a folder
// is missing its parent are the levels above made, from the top down.
void MakeDirectories(const std::string& path) {
    if (path.empty() || CreateFolder(path) || errno == EEXIST) return;
    size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) return;
    MakeDirectories(path.substr(0, separator));
    CreateFolder(path);
}

bool SplitRelativeName(const std::string& name, std::vector<std::string>& components) {
    components.clear();
    if (name.empty() || IsPathSeparator(name[0])) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (!part.empty()) {
            if (!IsSafeNameComponent(part)) {
                components.clear();
                return false;
            }
            components.push_back(part);
        }
        start = end + 1;
    }
    return true;
}
