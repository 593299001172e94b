// Reading the installer's switches (see setup_switches.h).
#include "config/setup_switches.h"

#include "config/paths.h"
#include "lang/builtin_texts.h"
#include "lang/language_choice.h"
#include "lang/language_tags.h"

// One row for each ExitCode, with its sentence and the winget ReturnResponse it reports.
// ExitCompleted has no response (nullptr), so a reader of this table must allow for null there.
const ExitCodeMeaning ExitCodeMeanings[] = {
    {ExitCompleted, "the game was installed", nullptr},
    {ExitDirectXTooOld, "DirectX is older than the game needs", "missingDependency"},
    {ExitExeUnreadable, "the installer's own file cannot be read", "contactSupport"},
    {ExitPayloadUnreadable, "the installer's data is missing or damaged", "contactSupport"},
    {ExitAbandoned, "the install was cancelled", "cancelledByUser"},
    {ExitBadCommandLine, "an unknown switch or a malformed value", "invalidParameter"},
    {ExitDriveInvalid, "the install folder's drive is not valid", "invalidParameter"},
    {ExitDiskFull, "the install drive has too little space", "diskFull"},
    {ExitFileNotWritten, "a game file could not be written", "fileInUse"},
    {ExitCommandFailed, "a command of the install failed", "contactSupport"},
    {ExitSetupFailed, "the install failed", "contactSupport"},
    {ExitFolderUnsafe, "the install folder is unsafe", "invalidParameter"},
};
// The count comes from the array's size, so a row added above is counted without further change.
const size_t ExitCodeMeaningCount = sizeof ExitCodeMeanings / sizeof ExitCodeMeanings[0];

namespace {

// Splits "/NAME=value" into the upper-case name and the value; false for a word that is no switch.
bool SplitSwitch(const std::string& word, std::string& name, std::string& value, bool& hasValue) {
    // A lone "/" or "-" is no switch, and '-' stands for '/'. Any other first character makes the
    // word no switch.
    if (word.size() < 2 || (word[0] != '/' && word[0] != '-')) return false;
    const size_t equals = word.find('=');
    hasValue = equals != std::string::npos;
    // The name ends at the first '=', so "/dir=C:\a=b" gives the name "DIR" and the value
    // "C:\a=b". Without '=', the name is the rest of the word.
    name = UpperCase(word.substr(1, hasValue ? equals - 1 : std::string::npos));
    value = hasValue ? word.substr(equals + 1) : std::string();
    return true;
}

}  // namespace

namespace {

// The tags /LANG takes, as the usage and its refusal list them.
std::string LanguageList() {
    std::string list;
    // The tags are joined with ", " in the table's order, with no separator before the first.
    for (size_t i = 0; i < LanguageCount; ++i) list += std::string(i ? ", " : "") + Languages[i].tag;
    return list;
}

// Fills every field of the error, clearing the markers not given, and always returns false, so a
// caller can return its result directly.
bool Refuse(SwitchError& error, TextId id, const std::string& word, const std::string& name = std::string(),
            const std::string& value = std::string()) {
    error.id = id;
    error.word = word;
    error.name = name;
    error.value = value;
    return false;
}

}  // namespace

std::string SwitchErrorText(const SwitchError& error, const std::string& language) {
    // The {languages} marker is supplied for every text, whether or not that text uses it.
    return FormatBuiltInText(language, error.id,
                             {{"word", error.word}, {"name", error.name}, {"value", error.value}, {"languages", LanguageList()}});
}

std::string SetupUsageText(const std::string& language) {
    return FormatBuiltInText(language, TextId::SetupUsage, {{"languages", LanguageList()}});
}

bool ParseSetupSwitches(const std::vector<std::string>& arguments, SetupSwitches& switches, std::string& error) {
    SwitchError refused;
    if (ParseSetupSwitches(arguments, switches, refused)) return true;
    // The reason is always formatted in English here, whatever /LANG asked for.
    error = SwitchErrorText(refused, "en");
    return false;
}

bool ParseSetupSwitches(const std::vector<std::string>& arguments, SetupSwitches& switches, SwitchError& error) {
    // The switches start from their defaults, so nothing from an earlier call survives.
    switches = SetupSwitches();
    // The mode, the log and the language first, so that a run asked to be silent stays silent
    // about a bad switch too, and says why in its log, and a refusal speaks the language asked.
    for (const std::string& word : arguments) {
        std::string name, value;
        bool hasValue = false;
        // Words that are no switch are skipped here; the second pass refuses them.
        if (!SplitSwitch(word, name, value, hasValue)) continue;
        if (name == "LOG" && hasValue) switches.logPath = value;
        if (name == "LANG" && hasValue) KnownLanguage(value, switches.language);
        // A flag given a value, such as "/SILENT=1", sets no mode here, and the second pass
        // refuses it.
        if (hasValue) continue;
        if (name == "VERYSILENT") switches.mode = SetupMode::VerySilent;
        // /SILENT only replaces Interactive, so "/VERYSILENT /SILENT" stays VerySilent in either
        // order.
        if (name == "SILENT" && switches.mode == SetupMode::Interactive) switches.mode = SetupMode::Silent;
    }
    // The first word that breaks a rule ends the parse. What the first pass set (mode, log,
    // language) stays in switches for the caller.
    for (const std::string& word : arguments) {
        std::string name, value;
        bool hasValue = false;
        if (!SplitSwitch(word, name, value, hasValue)) return Refuse(error, TextId::SwitchNotASwitch, word);
        const bool flag = name == "SILENT" || name == "VERYSILENT" || name == "NOICONS" || name == "HELP" || name == "?";
        const bool valued = name == "DIR" || name == "GROUP" || name == "LOG" || name == "LANG";
        if (!flag && !valued) return Refuse(error, TextId::SwitchUnknown, word);
        if (flag && hasValue) return Refuse(error, TextId::SwitchTakesNoValue, word, name);
        // "/DIR" has no value, and "/DIR=" has an empty one: both are refused.
        if (valued && (!hasValue || value.empty())) return Refuse(error, TextId::SwitchNeedsValue, word, name);
        // No Windows path holds a quote: this one was closing the value, escaped by a backslash
        // before it ("C:\Games\" gives C:\Games").
        if (valued && value.find('"') != std::string::npos) return Refuse(error, TextId::SwitchHoldsQuote, word, name, value);
        if (name == "LANG") {
            std::string tag;
            // The canonical tag is stored, so a later /LANG replaces an earlier one.
            if (!KnownLanguage(value, tag)) return Refuse(error, TextId::SwitchUnknownLanguage, word, name, value);
            switches.language = tag;
        }
        if (name == "NOICONS") switches.noIcons = true;
        if (name == "HELP" || name == "?") switches.help = true;
        if (name == "DIR") {
            switches.hasDir = true;
            switches.dir = value;
        }
        if (name == "GROUP") {
            switches.hasGroup = true;
            switches.group = value;
        }
        // Set again, in order, so the last /LOG given is the one kept.
        if (name == "LOG") switches.logPath = value;
    }
    return true;
}
