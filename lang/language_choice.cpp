// Choosing a package's language for a player (see language_choice.h).
#include "lang/language_choice.h"

#include "lang/language_tags.h"
#include "lang/windows_languages.h"

LanguageChoice ChooseLanguage(const std::string& wanted, const std::vector<std::string>& packageLanguages,
                              const std::string& defaultLanguage) {
    LanguageChoice choice;
    std::string canonical;
    // A wanted tag without a canonical form, such as "zh" or "pt-PT", skips the exact step and
    // goes to the primary-language step.
    if (CanonicalLanguageTag(wanted, canonical)) {
        for (const std::string& tag : packageLanguages) {
            if (tag == canonical) {
                choice.tag = tag;
                choice.match = LanguageMatch::Exact;
                return choice;
            }
        }
    }
    const std::string language = LanguageSubtag(wanted);
    // LanguageSubtag is empty for a malformed tag. Chinese is left out of this step so that
    // "zh-TW" never falls to a Simplified table.
    if (!language.empty() && language != "zh") {
        for (const std::string& tag : packageLanguages) {
            if (LanguageSubtag(tag) == language) {
                choice.tag = tag;
                choice.match = LanguageMatch::Primary;
                return choice;
            }
        }
    }
    // match stays None, which is how KnownLanguage tells that nothing matched.
    choice.tag = defaultLanguage;
    return choice;
}

bool KnownLanguage(const std::string& wanted, std::string& tag) {
    std::vector<std::string> all;
    for (size_t i = 0; i < LanguageCount; ++i) all.push_back(Languages[i].tag);
    // The default is empty, so a wanted tag that matches none of the installer's own languages
    // gives None rather than a fallback.
    LanguageChoice choice = ChooseLanguage(wanted, all, std::string());
    if (choice.match == LanguageMatch::None) return false;
    tag = choice.tag;
    return true;
}

std::string StartLanguage(const std::string& switchLanguage, uint16_t uiLangId) {
    if (!switchLanguage.empty()) return switchLanguage;
    std::string tag;
    return KnownLanguage(TagOfLangId(uiLangId), tag) ? tag : std::string("en");
}
