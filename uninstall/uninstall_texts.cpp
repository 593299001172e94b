// The uninstaller's texts and their English defaults.
#include "uninstall/uninstall_texts.h"

#include "config/define_table.h"
#include "config/property_table.h"

namespace {

struct TextId {
    std::string UninstallTexts::*text;
    const char* id;
    const char* english;
};

const TextId TextIds[] = {
    {&UninstallTexts::title, "UNINSTALL_TITLE", "Uninstall %InstallName%"},
    {&UninstallTexts::confirm, "UNINSTALL_CONFIRM_TEXT",
     "Do you want to remove %InstallName% and all of its components from your computer?"},
    {&UninstallTexts::userData, "UNINSTALL_USER_DATA_TEXT",
     "Do you also want to remove your saved games and settings of %InstallName%?\n"
     "Answer No to keep them."},
    {&UninstallTexts::removing, "UNINSTALL_PROGRESS_TEXT", "Removing %InstallName%..."},
    {&UninstallTexts::fileInUse, "UNINSTALL_FILE_IN_USE_TEXT",
     "This file is in use. Close the program that uses it and press Retry, or press Cancel to "
     "skip it: it will then be removed when Windows restarts."},
    {&UninstallTexts::done, "UNINSTALL_DONE_TEXT", "%InstallName% has been removed from your computer."},
    {&UninstallTexts::atRestart, "UNINSTALL_AT_RESTART_TEXT", "These files will be removed when Windows restarts:"},
    {&UninstallTexts::leftOver, "UNINSTALL_LEFT_OVER_TEXT", "These could not be removed:"},
    {&UninstallTexts::refused, "UNINSTALL_REFUSED_TEXT",
     "The install log names these, which were left alone because removing them could harm your system:"},
    {&UninstallTexts::logError, "UNINSTALL_LOG_ERROR_TEXT", "%InstallName% cannot be uninstalled: its install log is unusable."},
    {&UninstallTexts::close, "UNINSTALL_BUTTON_CLOSE", "&Close"},
};

}  // namespace

UninstallTexts LoadUninstallTexts(const std::string& propsPath, const std::string& installName) {
    PropertyTable props;
    bool haveProps = !propsPath.empty() && props.Load(propsPath);
    DefineTable variables;
    if (haveProps) {
        for (const auto& [id, text] : props.Strings) variables.Set(id, text);
    }
    variables.Set("InstallName", installName.empty() ? "this program" : installName);
    UninstallTexts texts;
    for (const TextId& entry : TextIds) {
        auto found = haveProps ? props.Strings.find(entry.id) : props.Strings.end();
        std::string text = found != props.Strings.end() ? found->second : entry.english;
        texts.*entry.text = variables.Expand(text);
    }
    return texts;
}
