// The lines of the install log, as text. A separate uninstaller reads this file, so every byte
// of these lines is part of an external format: the tabs at the start, the tags, the fixed
// "HKLM\" prefix and shortcut suffixes (not encoded) and the encoded values between the tags.
// The line end (CR LF) is added by the stream that writes them.
#pragma once

#include <string>

enum class LogLine {
    Begin,               // <InstallLog>
    InstallName,         // \t<InstallName>name</InstallName>
    Language,            // \t<Language>tag</Language>, only for a language other than English
    UninstallDeltree,    // \t<UninstallDeltree>entry</UninstallDeltree>
    UserDirectory,       // \t<UserDirectory>entry</UserDirectory>
    UninstallDelRegKey,  // \t<UninstallDelRegKey>entry</UninstallDelRegKey>
    UserRegKey,          // \t<UserRegKey>entry</UserRegKey>
    File,                // \t<File>path</File>
    RegistryBegin,       // \t<Registry>
    RegValueBegin,       // \t\t<RegValue>
    RegKey,              // \t\t\t<Key>key</Key>
    RegName,             // \t\t\t<Name>name</Name>
    RegValueEnd,         // \t\t</RegValue>
    RegistryEnd,         // \t</Registry>
    UninstallKey,        // \t<UninstallDelRegKey>HKLM\path</UninstallDelRegKey>
    ShortcutLink,        // \t<File>dest.lnk</File>
    ShortcutUrl,         // \t<File>dest.url</File>
    CreatedRegKey,       // \t<CreatedRegKey>key</CreatedRegKey>, a key the install made, the
                         // topmost one that did not exist before; older uninstallers skip it
    End,                 // </InstallLog>
};

// Whether an install in the language (a canonical tag) writes the Language line, right after
// the InstallName line. A log without it is English, as every log was before languages: an
// English install, of any package, writes the log it always wrote, and uninstallers that know
// no Language line skip it as a line they do not know.
bool LogsLanguage(const std::string& language);

// How a line is written: tabs, then head; for a line with a value, the encoded value and tail.
// The uninstaller reads the log back with the same table.
struct LogLineFormat {
    int tabs;
    const char* head;
    const char* tail;  // null for lines without a value
};
const LogLineFormat& LogLineFormatOf(LogLine kind);

// The text of one line, without its line end; value is encoded with EncodeEntities. Lines
// without a value ignore it.
std::string FormatLogLine(LogLine kind, const std::string& value = std::string());
