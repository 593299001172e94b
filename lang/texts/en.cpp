// The installer's and the uninstaller's own texts in English: the table every other language
// falls back on. These are the texts the programs have always shown; the layout of the usage
// (a tab between a switch and its meaning) is kept by every translation.
#include "lang/builtin_texts.h"

namespace {

// The English table, one text per TextId in the enum's order, with the {…} and %…% markers that
// the translations carry over unchanged. In SwitchHoldsQuote the C++ escapes double every
// backslash, so the two examples show as "C:\Games\Zel" and "C:\Games\Zel\\". In the second
// example the doubled trailing backslash leaves the closing quote unescaped, which is the form the
// message recommends. SwitchNeedsValue holds {name} twice; filled with DIR it reads: the switch
// /DIR needs a value: /DIR="...". DriveInvalid and DriveFull keep two spaces after their first
// sentence.
const TextEntry Entries[] = {
    {TextId::SetupUsageTitle, "Setup"},
    {TextId::SetupUsage,
     "setup.exe [/SILENT | /VERYSILENT] [/DIR=\"path\"] [/GROUP=\"name\"] [/NOICONS] [/LOG=\"file\"] [/LANG=tag]\n"
     "\n"
     "/SILENT\tinstall without questions, showing only the progress\n"
     "/VERYSILENT\tinstall without any window\n"
     "/DIR=\"path\"\tthe folder to install into\n"
     "/GROUP=\"name\"\tthe Start-menu group\n"
     "/NOICONS\tno Start-menu shortcuts\n"
     "/LOG=\"file\"\twrite an account of the run to the file\n"
     "/LANG=tag\tthe language of the setup: {languages}\n"
     "/HELP, /?\tthis text\n"
     "\n"
     "A silent install accepts the license on behalf of the one who runs it."},
    {TextId::SwitchNotASwitch, "'{word}' is not a switch"},
    {TextId::SwitchUnknown, "unknown switch '{word}'"},
    {TextId::SwitchTakesNoValue, "the switch /{name} takes no value"},
    {TextId::SwitchNeedsValue, "the switch /{name} needs a value: /{name}=\"...\""},
    {TextId::SwitchHoldsQuote,
     "the value of /{name} holds a quote: a backslash right before the closing quote escapes it "
     "(write \"C:\\Games\\Zel\" or \"C:\\Games\\Zel\\\\\")"},
    {TextId::SwitchUnknownLanguage, "unknown language '{value}' of /LANG: give one of {languages}"},
    {TextId::PrepareTitle, "Preparing Installer ..."},
    {TextId::ExeUnreadable, "Unable to Open Installer Exe '{path}'"},
    {TextId::PayloadUnreadable, "Unable to Read Installer Data"},
    {TextId::WorkspaceUnnamed, "Unable to Create Cab in the folder named by TMP"},
    {TextId::WorkspaceFailed, "Unable to Create Cab '{path}'"},
    {TextId::SliceMissing, "The file '{file}' is missing. It belongs in the folder '{folder}', beside this setup."},
    {TextId::SliceWrongSize,
     "The file '{file}' in the folder '{folder}' is incomplete or damaged: it has {size} bytes instead of {expected}."},
    {TextId::SliceRetry, "Copy it there, then choose Retry. Cancel ends the setup."},
    {TextId::SliceDamaged,
     "The file '{file}' in the folder '{folder}' is damaged: it is not the file this setup was made with. Copy or "
     "download it again. (Chunk {chunk}: bytes {from} to {to}.)"},
    {TextId::PropertiesErrorTitle, "Fatal Error!"},
    {TextId::PropertiesError, "Properties file error: '{error}'"},
    {TextId::AttachedDefinesError, "Attached Defines: {error}"},
    {TextId::SetupFilesFailed, "Failed to decompress setup files!"},
    {TextId::FilesFailed, "Failed to decompress files!"},
    {TextId::DriveInvalidTitle, "Invalid Drive!"},
    {TextId::DriveInvalid, "The drive specified is not valid.  Please select a different path."},
    {TextId::DriveFullTitle, "Insufficient Space!"},
    {TextId::DriveFull, "The drive specified does not have sufficient space.  Please select a different path."},
    {TextId::FolderUnsafeTitle, "Unsafe Folder!"},
    {TextId::FolderTakeOver, "Other users may change what the folder '{folder}' holds. Make it the administrators'?"},
    {TextId::FolderIsLink, "The folder '{folder}' is a link, or lies behind one. Please select a different path."},
    {TextId::CommandFailed, "Failed to execute '{file}'"},
    {TextId::InstallLogFailed, "Failed to Create Install Log '{path}'"},
    {TextId::PropsCopyFailed, "Failed to copy properties file"},
    {TextId::InstallStartFailed, "Unable to Start the Installation"},
    {TextId::RegistryBinaryError, "Binary formatting error in registry value"},
    {TextId::RegistryInvalidKey, "Invalid Key '{key}'"},
    {TextId::RegistryKeyFailed, "Failed to Create Key '{key}'"},
    {TextId::RegistryInvalidType, "Invalid Key Type on '{name}'"},
    {TextId::ShortcutFailed, "Failed to Create Link to '{target}'"},
    {TextId::PageFailed, "Unable to show the installer's window {id}"},
    {TextId::LanguageBoxTitle, "Setup Language"},
    {TextId::LanguageBoxText, "Select the language to use during the installation:"},
    {TextId::LanguageBoxOk, "OK"},
    {TextId::LanguageBoxCancel, "Cancel"},
    {TextId::UninstallTitle, "Uninstall %InstallName%"},
    {TextId::UninstallConfirm, "Do you want to remove %InstallName% and all of its components from your computer?"},
    {TextId::UninstallUserData,
     "Do you also want to remove your saved games and settings of %InstallName%?\n"
     "Answer No to keep them."},
    {TextId::UninstallProgress, "Removing %InstallName%..."},
    {TextId::UninstallFileInUse,
     "This file is in use. Close the program that uses it and press Retry, or press Cancel to "
     "skip it: it will then be removed when Windows restarts."},
    {TextId::UninstallDone, "%InstallName% has been removed from your computer."},
    {TextId::UninstallAtRestart, "These files will be removed when Windows restarts:"},
    {TextId::UninstallLeftOver, "These could not be removed:"},
    {TextId::UninstallRefused,
     "The install log names these, which were left alone because removing them could harm your system:"},
    {TextId::UninstallLogError, "%InstallName% cannot be uninstalled: its install log is unusable."},
    {TextId::UninstallButtonClose, "&Close"},
    {TextId::UninstallDefaultName, "this program"},
};

}  // namespace

// The extern gives the table external linkage, which a namespace-scope const would otherwise lack,
// so EnglishTexts can be named from other files. Its tag is "en". The element count is derived
// from sizeof at compile time, 55 entries, and follows any change to Entries.
extern const LanguageTexts EnglishTexts = {"en", Entries, sizeof Entries / sizeof Entries[0]};
