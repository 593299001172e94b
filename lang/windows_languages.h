// Windows' language ids (LANGIDs, as GetUserDefaultUILanguage gives them) and the BCP-47 tags
// of the locales they name. A LANGID holds the primary language in its low 10 bits and the
// sublanguage (mostly the region) in its high 6: 0x0C07 is German (0x07) as Austria writes it
// (sublanguage 3), "de-AT".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct WindowsLanguage {
    uint16_t langId;
    const char* tag;  // the locale's own tag, regional: "de-AT", "zh-TW", "pt-PT"
};

// The LANGIDs of the table's languages and their common regional variants.
extern const WindowsLanguage WindowsLanguages[];
extern const size_t WindowsLanguageCount;

constexpr uint16_t PrimaryLangId(uint16_t langId) { return uint16_t(langId & 0x3FF); }

// The tag of a LANGID: its row of the table; else, for a variant the table lacks, the language
// of its primary id alone ("de" for 0x1407 if the table had no row for it), or "zh" for
// Chinese, whose script the primary id does not tell; else empty.
std::string TagOfLangId(uint16_t langId);
