// Reading an install log back: the lines the installer wrote (install/install_log_lines.h),
// each matched against the installer's own table of line formats and its value decoded with
// the markup's entity decoder.
//
// The log is a file any program could have written, and an installer killed half-way leaves it
// cut short, so the reader is lenient in what it takes and strict in what it believes:
//   - a line counts only when it ends in CR LF; the bytes after the last line end (a line the
//     installer was writing when it died) are ignored;
//   - a line that matches no format, or matches one with other tabs, is ignored and counted;
//   - a log without its closing line is read as far as it goes;
//   - a registry value counts once its Key and Name lines are both there (the installer writes
//     the four lines of a value before it touches the registry).
// Whether a path or key the log names may be removed is decided later (removal_safety.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct LoggedRegValue {
    std::string key;   // "HKLM\..." or "HKCU\...", as the log holds it
    std::string name;  // empty: the key's default value
};

struct InstallLogContents {
    bool opened = false;    // the "<InstallLog>" line was there
    bool complete = false;  // the closing "</InstallLog>" line was there
    std::string installName;
    std::string language;  // the Language line's tag as written; empty: none (English)
    std::vector<std::string> uninstallDeltrees;
    std::vector<std::string> userDirectories;
    std::vector<std::string> uninstallDelRegKeys;  // the Add/Remove Programs entry among them
    std::vector<std::string> userRegKeys;
    std::vector<std::string> files;      // unpacked by the installer
    std::vector<std::string> shortcuts;  // .lnk and .url files, written after the registry group
    std::vector<LoggedRegValue> regValues;
    std::vector<std::string> createdRegKeys;  // keys the install made (none in older logs)
    std::string sha256;       // of the file's bytes, in hex (ReadInstallLogFile)
    size_t ignoredLines = 0;  // lines that match no format
    bool cutShort = false;    // bytes after the last line end
};

// Reads the bytes of a log: UTF-8, or for a log that is no valid UTF-8 (written before the
// installer was Unicode) Windows-1252. False when it holds no "<InstallLog>" line at all (not a
// log).
bool ReadInstallLog(const std::string& bytes, InstallLogContents& log);

enum class LogFileStatus {
    Read,
    Unreadable,  // missing, unreadable, or far too large for a log
    NotALog,     // read, but without an "<InstallLog>" line
};

// Reads the log file; error says why when the status is not Read.
LogFileStatus ReadInstallLogFile(const std::string& path, InstallLogContents& log, std::string& error);
