// The languages the installer speaks, by their BCP-47 tags. A package may hold its texts in any
// of them, and the installer's and uninstaller's own texts exist in each (builtin_texts.h).
//
// Tags are compared in their canonical spelling, one of the tags of the table below. Any tag a
// person or Windows writes is canonicalised case-insensitively, with '_' taken for '-':
//   - the language subtag decides for every language but Chinese and Portuguese, whatever
//     region follows: "de-AT", "DE_de" and "de" are "de", "es-MX" is "es", "en-GB" is "en";
//   - Chinese by its script: "zh-Hans" and "zh-Hant", or by a region whose script is known:
//     CN, SG and MY write Simplified ("zh-CN" is "zh-Hans"), TW, HK and MO Traditional
//     ("zh-TW" is "zh-Hant"). A bare "zh" or another region is no tag of ours: the script is
//     never guessed, a Traditional reader must not get Simplified, nor the reverse;
//   - Portuguese: "pt-BR" and the bare "pt" are "pt-BR" (the only Portuguese of the table, the
//     one most players speak). "pt-PT" and the other regions are no tag of ours: a package may
//     not name its European Portuguese texts Brazilian. A player whose Windows speaks them is
//     still matched to "pt-BR" by the primary language (language_choice.h).
// A tag must be well formed: subtags of 1 to 8 letters or digits; its variants and extensions
// ("de-DE-1996", "en-US-u-ca-gregory") are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Language {
    const char* tag;            // canonical BCP-47 tag: "en", "zh-Hans", "pt-BR"
    const char* ownName;        // the language's name in itself, as the language box offers it
    const char* englishName;    // for mksetup's listings
    uint16_t primaryLangId;     // Windows' primary language id (the low 10 bits of a LANGID)
    const char* wingetLocale;   // the locale winget's InstallerLocale gives it: "en-US", "zh-CN"
};

// The languages, in the order the language box lists them: English first, then by how many
// players read them.
extern const Language Languages[];
extern const size_t LanguageCount;

// The language of a canonical tag (compared exactly), or null.
const Language* FindLanguage(const std::string& canonicalTag);

// The canonical tag of text by the rules above; false for a tag that is not well formed or names
// no language of the table.
bool CanonicalLanguageTag(const std::string& text, std::string& tag);

// The language subtag of a well-formed tag, in lower case ("pt" of "pt-PT"); empty when text is
// not well formed.
std::string LanguageSubtag(const std::string& text);
