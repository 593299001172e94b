// Reading the installer's switches (see setup_switches.h).
#include "config/setup_switches.h"

#include "config/paths.h"

const char SetupUsage[] =
    "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"path\"] [/GROUP=\"name\"] [/NOICONS] [/LOG=\"file\"]\n"
    "\n"
    "/SILENT\tinstall without questions, showing only the progress\n"
    "/VERYSILENT\tinstall without any window\n"
    "/DIR=\"path\"\tthe folder to install into\n"
    "/GROUP=\"name\"\tthe Start-menu group\n"
    "/NOICONS\tno Start-menu shortcuts\n"
    "/LOG=\"file\"\twrite an account of the run to the file\n"
    "/HELP, /?\tthis text\n"
    "\n"
    "A silent install accepts the license on behalf of the one who runs it.";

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
};
const size_t ExitCodeMeaningCount = sizeof ExitCodeMeanings / sizeof ExitCodeMeanings[0];

namespace {

// Splits "/NAME=value" into the upper-case name and the value; false for a word that is no switch.
bool SplitSwitch(const std::string& word, std::string& name, std::string& value, bool& hasValue) {
    if (word.size() < 2 || (word[0] != '/' && word[0] != '-')) return false;
    const size_t equals = word.find('=');
    hasValue = equals != std::string::npos;
    name = UpperCase(word.substr(1, hasValue ? equals - 1 : std::string::npos));
    value = hasValue ? word.substr(equals + 1) : std::string();
    return true;
}

}  // namespace

bool ParseSetupSwitches(const std::vector<std::string>& arguments, SetupSwitches& switches, std::string& error) {
    switches = SetupSwitches();
    // The mode and the log first, so that a run asked to be silent stays silent about a bad
    // switch too, and says why in its log.
    for (const std::string& word : arguments) {
        std::string name, value;
        bool hasValue = false;
        if (!SplitSwitch(word, name, value, hasValue)) continue;
        if (name == "LOG" && hasValue) switches.logPath = value;
        if (hasValue) continue;
        if (name == "VERYSILENT") switches.mode = SetupMode::VerySilent;
        if (name == "SILENT" && switches.mode == SetupMode::Interactive) switches.mode = SetupMode::Silent;
    }
    for (const std::string& word : arguments) {
        std::string name, value;
        bool hasValue = false;
        if (!SplitSwitch(word, name, value, hasValue)) {
            error = "'" + word + "' is not a switch";
            return false;
        }
        const bool flag = name == "SILENT" || name == "VERYSILENT" || name == "NOICONS" || name == "HELP" || name == "?";
        const bool valued = name == "DIR" || name == "GROUP" || name == "LOG";
        if (!flag && !valued) {
            error = "unknown switch '" + word + "'";
            return false;
        }
        if (flag && hasValue) {
            error = "the switch /" + name + " takes no value";
            return false;
        }
        if (valued && (!hasValue || value.empty())) {
            error = "the switch /" + name + " needs a value: /" + name + "=\"...\"";
            return false;
        }
        // No Windows path holds a quote: this one was closing the value, escaped by a backslash
        // before it ("C:\Games\" gives C:\Games").
        if (valued && value.find('"') != std::string::npos) {
            error = "the value of /" + name + " holds a quote: a backslash right before the closing quote escapes it " +
                    "(write \"C:\\Games\\Zel\" or \"C:\\Games\\Zel\\\\\")";
            return false;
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
        if (name == "LOG") switches.logPath = value;
    }
    return true;
}
