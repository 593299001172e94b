// The uninstaller's texts: the props.xml copy's, else the built-in ones of the logged language.
#include "uninstall/uninstall_texts.h"

#include "config/define_table.h"
#include "config/property_table.h"
#include "lang/builtin_texts.h"
#include "lang/language_tags.h"

namespace {

// Pairs a member of UninstallTexts with its text id, so one loop fills every field.
struct TextField {
    std::string UninstallTexts::*text;
    TextId id;
};

// Each of the eleven fields of UninstallTexts appears here once.
const TextField TextFields[] = {
    {&UninstallTexts::title, TextId::UninstallTitle},
    {&UninstallTexts::confirm, TextId::UninstallConfirm},
    {&UninstallTexts::userData, TextId::UninstallUserData},
    {&UninstallTexts::removing, TextId::UninstallProgress},
    {&UninstallTexts::fileInUse, TextId::UninstallFileInUse},
    {&UninstallTexts::done, TextId::UninstallDone},
    {&UninstallTexts::atRestart, TextId::UninstallAtRestart},
    {&UninstallTexts::leftOver, TextId::UninstallLeftOver},
    {&UninstallTexts::refused, TextId::UninstallRefused},
    {&UninstallTexts::logError, TextId::UninstallLogError},
    {&UninstallTexts::close, TextId::UninstallButtonClose},
};

}  // namespace

UninstallTexts LoadUninstallTexts(const std::string& propsPath, const std::string& installName,
                                  const std::string& language) {
    // The log is a file any program could have written: a tag the uninstaller does not know
    // gives English.
    std::string tag = "en";
    CanonicalLanguageTag(language, tag);
    PropertyTable props;
    // A missing path or a props copy that fails to load leaves only the built-in texts.
    bool haveProps = !propsPath.empty() && props.Load(propsPath);
    DefineTable variables;
    if (haveProps) {
        for (const auto& [id, text] : props.Strings) variables.Set(id, text);
    }
    // An empty install name from the log gives the built-in default name in the log's language.
    variables.Set("InstallName", installName.empty() ? BuiltInText(tag, TextId::UninstallDefaultName) : installName);
    UninstallTexts texts;
    for (const TextField& field : TextFields) {
        // Looks the text up under the name of its id; without props the search is skipped and the
        // built-in text is used.
        auto found = haveProps ? props.Strings.find(TextIdName(field.id)) : props.Strings.end();
        std::string text = found != props.Strings.end() ? found->second : BuiltInText(tag, field.id);
        // Built-in texts are expanded too, so they can use %InstallName% and the props variables
        // like any text from the copy.
        texts.*field.text = variables.Expand(text);
    }
    return texts;
}
