// The chosen language's texts in the DefineTable (see language_texts.h).
#include "config/language_texts.h"

#include "lang/builtin_texts.h"

void SetLanguageTexts(DefineTable& defines, const std::string& language, const PropertyTable& defaultProps,
                      const PropertyTable* languageProps) {
    // The three loops run from weakest to strongest, so a later Set for the same id comes after
    // the earlier ones.
    for (size_t i = 0; i < TextIdCount; ++i) {
        const TextId id = static_cast<TextId>(i);
        defines.Set(TextIdName(id), BuiltInText(language, id));
    }
    for (const auto& [id, text] : defaultProps.Strings) {
        TextId builtIn;
        // Only when the chosen language has its own props.xml is a default String for a built-in
        // id skipped, keeping the built-in wording of the chosen language.
        if (languageProps && FindTextId(id.c_str(), builtIn)) continue;
        defines.Set(id, text);
    }
    if (!languageProps) return;
    for (const auto& [id, text] : languageProps->Strings) defines.Set(id, text);
}
