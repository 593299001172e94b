// Which of a package's languages a player gets. The wanted language is a tag: the one of the
// player's Windows UI language (TagOfLangId of GetUserDefaultUILanguage), or the one /LANG gives.
//   1. exactly: the wanted tag's canonical form is one of the package's languages
//      ("de-AT" gets "de", "zh-TW" gets "zh-Hant");
//   2. by primary language: a package language with the wanted tag's language subtag ("pt-PT"
//      gets "pt-BR"). Never for Chinese: a Traditional reader does not get Simplified, nor the
//      reverse, and a Chinese whose script is unknown gets neither;
//   3. else the package's default language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class LanguageMatch {
    Exact,    // the wanted language itself
    Primary,  // another variety of it
    None,     // nothing matched: the package's default
};

struct LanguageChoice {
    std::string tag;  // canonical, one of the package's languages
    LanguageMatch match = LanguageMatch::None;
};

// packageLanguages: the canonical tags the package holds, its default among them, in the order
// the package lists them (the first of several primary matches wins).
LanguageChoice ChooseLanguage(const std::string& wanted, const std::vector<std::string>& packageLanguages,
                              const std::string& defaultLanguage);

// The language the installer speaks before it has read the package (the Prepare window, the
// usage box, the failures before the package's texts are loaded): /LANG's when given (already
// canonical), else the player's Windows UI language (a LANGID) matched against the installer's
// own languages, else English.
std::string StartLanguage(const std::string& switchLanguage, uint16_t uiLangId);

// The canonical tag of the table's language that wanted names, exactly or by its primary
// language (/LANG=pt-PT names "pt-BR"); false when it names none ("zh", "xx", "de-").
bool KnownLanguage(const std::string& wanted, std::string& tag);
