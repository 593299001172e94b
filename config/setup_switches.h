// The installer's command line and exit codes. Without a switch the installer runs as it always
// has: the wizard, every question asked. The switches follow the conventions package managers
// and deployment tools expect of a game installer:
//
//   /SILENT        no questions; only the Install page shows, with its progress and Cancel
//   /VERYSILENT    no window at all
//   /DIR="path"    the install folder (InstallPath before expansion: it may name variables)
//   /GROUP="name"  the Start-menu group (InstallGroup)
//   /NOICONS       no shortcuts in the Start menu
//   /LOG="file"    a plain-text account of the run: each step, each failure, the exit code
//   /LANG=tag      the language of the run (a BCP-47 tag the installer knows, lang/language_tags.h);
//                  no language box is shown
//   /? or /HELP    the usage in a message box, exit code 0
//
// Switch names are case-insensitive and may start with '-' instead of '/'. A later switch of the
// same kind replaces an earlier one; /VERYSILENT wins over /SILENT. Portable: mksetup describes
// the same switches and codes to package managers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lang/text_ids.h"

enum class SetupMode { Interactive, Silent, VerySilent };

struct SetupSwitches {
    SetupMode mode = SetupMode::Interactive;
    bool help = false;
    bool hasDir = false;
    std::string dir;
    bool hasGroup = false;
    std::string group;
    bool noIcons = false;
    std::string logPath;  // empty: no account of the run
    std::string language;  // /LANG: the canonical tag of the language it names; empty: not given
};

// Why a command line was refused: the text's id and the values of its markers.
struct SwitchError {
    TextId id = TextId::SwitchUnknown;
    std::string word;   // {word}: the word as given
    std::string name;   // {name}: the switch's name in upper case, without its '/'
    std::string value;  // {value}: the value given
};

// The reason in a language (a canonical tag; English for one the installer lacks).
std::string SwitchErrorText(const SwitchError& error, const std::string& language);

// Reads the arguments after the program name. False with a sentence for an unknown switch, a
// value missing or empty or holding a quote (no path does: a backslash before the closing quote
// made it part of the value), a value given to a switch that takes none, or a word that is no
// switch, or a /LANG naming no language the installer knows; `switches` then still tells whether
// the run was to be silent, where its log goes and, when /LANG was understood, the language.
bool ParseSetupSwitches(const std::vector<std::string>& arguments, SetupSwitches& switches, SwitchError& error);
// The same with the reason in English, as the run log records it.
bool ParseSetupSwitches(const std::vector<std::string>& arguments, SetupSwitches& switches, std::string& error);

// The usage, as the message box shows it, in a language (a canonical tag).
std::string SetupUsageText(const std::string& language);

// The switches in the form package managers pass them; <INSTALLPATH> and <LOGPATH> are the
// placeholders winget fills in.
constexpr char SilentSwitch[] = "/VERYSILENT";
constexpr char SilentWithProgressSwitch[] = "/SILENT";
constexpr char InstallLocationSwitch[] = "/DIR=\"<INSTALLPATH>\"";
constexpr char LogSwitch[] = "/LOG=\"<LOGPATH>\"";
constexpr char LanguageSwitch[] = "/LANG=";  // followed by the tag

// Process exit codes. 0 to 10 are those of every run; 11 and up are given by silent runs only,
// where a gate that an interactive run answers with a question or a return to a page ends the
// run instead. An interactive run that fails ends with 10, as it always has.
enum ExitCode {
    ExitCompleted = 0,
    ExitDirectXTooOld = 2,
    ExitExeUnreadable = 4,
    ExitPayloadUnreadable = 5,  // also: the Workspace could not be made, a data file is missing or damaged
    ExitAbandoned = 10,         // cancelled by the user, or a failure of an interactive run
    ExitBadCommandLine = 11,    // an unknown switch or a malformed value; nothing was changed
    ExitDriveInvalid = 12,      // the install folder's drive is not valid
    ExitDiskFull = 13,          // the install drive has too little space
    ExitFileNotWritten = 14,    // a game file could not be written (in use by a running game?)
    ExitCommandFailed = 15,     // a PreExec or PostExec command failed
    ExitSetupFailed = 16,       // any other failure: a broken package, the log or the registry
    ExitFolderUnsafe = 17,      // the install folder is unsafe: a link, or others may change what it holds
};

// What each code means, and the kind of result winget reports for it.
struct ExitCodeMeaning {
    int code;
    const char* meaning;
    const char* wingetResponse;  // a ReturnResponse of winget's installer manifest
};
extern const ExitCodeMeaning ExitCodeMeanings[];
extern const size_t ExitCodeMeaningCount;
