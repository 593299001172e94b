// Choosing the run's language (see run_language.h).
#include "setup/run_language.h"

#include <windows.h>

#include "config/define_table.h"
#include "config/package_languages.h"
#include "driver/extraction_state.h"
#include "driver/installer_state.h"
#include "driver/messages.h"
#include "driver/run_log.h"
#include "ui/pages.h"

std::vector<std::string> CfgNames(const std::vector<std::string>& extracted, const std::string& destination) {
    std::vector<std::string> names;
    for (const std::string& path : extracted) {
        if (path.size() > destination.size() && path.compare(0, destination.size(), destination) == 0) {
            names.push_back(path.substr(destination.size()));
        }
    }
    return names;
}

bool ChooseRunLanguage(InstallerState& installer, std::string& defaultLanguage) {
    // The settings are defines, which are loaded for good only after the texts they choose: a
    // copy of the table (with the shell folders) reads them now. Its failures are reported when the defines are loaded.
    DefineTable scratch;
    for (const auto& [name, value] : Defines().Variables()) scratch.Set(name, value);
    scratch.LoadFile(installer.ExtractDestination + "defines.xml");
    for (const std::string& text : installer.AttachedDefines) {
        if (!scratch.LoadText(text)) break;
    }
    LanguageSettings settings;
    std::string error;
    ReadLanguageSettings(scratch, settings, error);  // a bad setting keeps its default
    const std::vector<std::string> cfgNames = CfgNames(Extraction().ExtractedFiles, installer.ExtractDestination);
    const std::string& switchLanguage = installer.Switches.language;
    LanguagePlan plan = PlanLanguage(settings, cfgNames, switchLanguage, GetUserDefaultUILanguage(), !SilentRun());
    if (plan.showBox) {
        std::string chosen = plan.choice.tag;
        if (!ShowLanguageBox(plan.languages, chosen)) {
            RunLog("The language box was cancelled");
            return false;
        }
        plan.choice.tag = chosen;
        plan.source = LanguageSource::Box;
    }
    if (plan.languages.size() > 1 || !switchLanguage.empty()) {
        RunLog(LanguageRunLogLine(plan.choice.tag, plan.source, plan.choice.match, plan.uiTag));
    }
    installer.Language = plan.choice.tag;
    installer.ChosenFiles = FilesOfLanguage(cfgNames, plan.choice.tag, settings.defaultLanguage);
    defaultLanguage = settings.defaultLanguage;
    return true;
}
