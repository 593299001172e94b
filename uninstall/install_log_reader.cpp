// Install log reader.
#include "uninstall/install_log_reader.h"

#include <cstdio>

#include "config/entities.h"
#include "filerange/file_names.h"
#include "install/install_log_lines.h"
#include "payload/sha256.h"
#include "text/utf8.h"

namespace {

// A log is a few kilobytes; a file far beyond that is no log the installer wrote.
constexpr long MaxLogBytes = 64L * 1024 * 1024;

// The kinds the reader tells apart. The installer's own registration line (UninstallKey) and
// its shortcut lines (ShortcutLink, ShortcutUrl) have the same shape as UninstallDelRegKey and
// File lines, whose values then hold the "HKLM\" prefix or the ".lnk"/".url" suffix: read that
// way they name exactly the key and the file, so only the general forms are matched.
constexpr LogLine ReadKinds[] = {
    LogLine::Begin,         LogLine::InstallName,   LogLine::Language,         LogLine::UninstallDeltree, LogLine::UserDirectory,
    LogLine::UninstallDelRegKey, LogLine::UserRegKey, LogLine::File,          LogLine::RegistryBegin,
    LogLine::RegValueBegin, LogLine::RegKey,        LogLine::RegName,          LogLine::RegValueEnd,
    LogLine::RegistryEnd,   LogLine::CreatedRegKey, LogLine::End,
};

bool StartsWith(const std::string& text, size_t at, const char* prefix) {
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Whether line is written in the format of kind; value receives the decoded value.
bool MatchLine(const std::string& line, LogLine kind, std::string& value) {
    const LogLineFormat& format = LogLineFormatOf(kind);
    size_t tabs = static_cast<size_t>(format.tabs);
    if (line.size() < tabs || line.find_first_not_of('\t') != tabs) return false;
    if (!StartsWith(line, tabs, format.head)) return false;
    size_t valueStart = tabs + std::char_traits<char>::length(format.head);
    if (!format.tail) return line.size() == valueStart;
    size_t tailLength = std::char_traits<char>::length(format.tail);
    if (line.size() < valueStart + tailLength || !StartsWith(line, line.size() - tailLength, format.tail)) return false;
    std::string encoded = line.substr(valueStart, line.size() - tailLength - valueStart);
    // The installer encodes every '<' and '>' of a value; a raw one means another tag.
    if (encoded.find_first_of("<>") != std::string::npos) return false;
    value = DecodeEntities(encoded);
    return true;
}

// The registry value being read: its lines so far.
struct PendingRegValue {
    bool open = false, haveKey = false, haveName = false;
    LoggedRegValue value;
};

void FinishRegValue(PendingRegValue& pending, InstallLogContents& log) {
    if (pending.open && pending.haveKey && pending.haveName) log.regValues.push_back(pending.value);
    pending = PendingRegValue();
}

void TakeLine(LogLine kind, const std::string& value, bool& inRegistry, PendingRegValue& pending,
              InstallLogContents& log) {
    switch (kind) {
    case LogLine::Begin: log.opened = true; break;
    case LogLine::InstallName: log.installName = value; break;
    case LogLine::Language: log.language = value; break;
    case LogLine::UninstallDeltree: log.uninstallDeltrees.push_back(value); break;
    case LogLine::UserDirectory: log.userDirectories.push_back(value); break;
    case LogLine::UninstallDelRegKey: log.uninstallDelRegKeys.push_back(value); break;
    case LogLine::UserRegKey: log.userRegKeys.push_back(value); break;
    // The installer writes the unpacked files before the registry group and the shortcuts
    // after it.
    case LogLine::File: (inRegistry ? log.shortcuts : log.files).push_back(value); break;
    case LogLine::RegistryBegin: inRegistry = true; break;
    case LogLine::CreatedRegKey: log.createdRegKeys.push_back(value); break;
    case LogLine::RegValueBegin:
        FinishRegValue(pending, log);
        pending.open = true;
        break;
    case LogLine::RegKey:
        pending.value.key = value;
        pending.haveKey = pending.open;
        break;
    case LogLine::RegName:
        pending.value.name = value;
        pending.haveName = pending.open;
        break;
    case LogLine::RegValueEnd:
    case LogLine::RegistryEnd: FinishRegValue(pending, log); break;
    case LogLine::End:
        FinishRegValue(pending, log);
        log.complete = true;
        break;
    default: break;
    }
}

}  // namespace

bool ReadInstallLog(const std::string& bytes, InstallLogContents& log) {
    // A log of today is UTF-8; one written before the installer was Unicode holds the names in
    // Western Windows' code page, which is no valid UTF-8 as soon as it holds a letter beyond
    // ASCII. Either way the names come out as the UTF-8 the removals take.
    const std::string text = Utf8OrWindows1252(bytes);
    log = InstallLogContents();
    bool inRegistry = false;
    PendingRegValue pending;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        std::string line = text.substr(start, end - start);
        start = end + 2;
        bool matched = false;
        for (LogLine kind : ReadKinds) {
            std::string value;
            if (!MatchLine(line, kind, value)) continue;
            TakeLine(kind, value, inRegistry, pending, log);
            matched = true;
            break;
        }
        if (!matched) ++log.ignoredLines;
    }
    FinishRegValue(pending, log);
    log.cutShort = start < text.size();
    return log.opened;
}

LogFileStatus ReadInstallLogFile(const std::string& path, InstallLogContents& log, std::string& error) {
    std::FILE* file = OpenFile(path, "rb");
    if (!file) {
        error = "cannot open '" + path + "'";
        return LogFileStatus::Unreadable;
    }
    std::string text;
    char buffer[65536];
    size_t got;
    bool tooLarge = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
        if (text.size() > static_cast<size_t>(MaxLogBytes)) {
            tooLarge = true;
            break;
        }
    }
    bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        error = "cannot read '" + path + "'";
        return LogFileStatus::Unreadable;
    }
    if (tooLarge) {
        error = "'" + path + "' is too large for an install log";
        return LogFileStatus::Unreadable;
    }
    if (!ReadInstallLog(text, log)) {
        error = "'" + path + "' is not an install log";
        return LogFileStatus::NotALog;
    }
    // The bytes planned from are the bytes checked: the file is read once.
    Sha256 hash;
    Sha256Begin(hash);
    Sha256Update(hash, text.data(), text.size());
    log.sha256 = Sha256Hex(Sha256End(hash));
    return LogFileStatus::Read;
}
