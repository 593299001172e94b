// Windows' language ids and their tags (see windows_languages.h). The ids are Windows' own
// (MAKELANGID(primary, sublanguage)); each row names the locale's tag as Windows does.
#include "lang/windows_languages.h"

#include "lang/language_tags.h"

const WindowsLanguage WindowsLanguages[] = {
    // English (0x09)
    {0x0409, "en-US"}, {0x0809, "en-GB"}, {0x0C09, "en-AU"}, {0x1009, "en-CA"}, {0x1409, "en-NZ"},
    {0x1809, "en-IE"}, {0x1C09, "en-ZA"}, {0x2009, "en-JM"}, {0x2409, "en-029"}, {0x2809, "en-BZ"},
    {0x2C09, "en-TT"}, {0x3009, "en-ZW"}, {0x3409, "en-PH"}, {0x4009, "en-IN"}, {0x4409, "en-MY"},
    {0x4809, "en-SG"},
    // Chinese (0x04): the neutral Simplified and Traditional ids, and the regions.
    {0x0004, "zh-Hans"}, {0x7C04, "zh-Hant"}, {0x0804, "zh-CN"}, {0x1004, "zh-SG"}, {0x0404, "zh-TW"},
    {0x0C04, "zh-HK"}, {0x1404, "zh-MO"},
    // Russian (0x19)
    {0x0419, "ru-RU"}, {0x0819, "ru-MD"},
    // Spanish (0x0A): 0x040A is Spain's traditional sort, 0x0C0A its modern one.
    {0x040A, "es-ES"}, {0x0C0A, "es-ES"}, {0x080A, "es-MX"}, {0x100A, "es-GT"}, {0x140A, "es-CR"},
    {0x180A, "es-PA"}, {0x1C0A, "es-DO"}, {0x200A, "es-VE"}, {0x240A, "es-CO"}, {0x280A, "es-PE"},
    {0x2C0A, "es-AR"}, {0x300A, "es-EC"}, {0x340A, "es-CL"}, {0x380A, "es-UY"}, {0x3C0A, "es-PY"},
    {0x400A, "es-BO"}, {0x440A, "es-SV"}, {0x480A, "es-HN"}, {0x4C0A, "es-NI"}, {0x500A, "es-PR"},
    {0x540A, "es-US"}, {0x580A, "es-419"},
    // Portuguese (0x16)
    {0x0416, "pt-BR"}, {0x0816, "pt-PT"},
    // German (0x07)
    {0x0407, "de-DE"}, {0x0807, "de-CH"}, {0x0C07, "de-AT"}, {0x1007, "de-LU"}, {0x1407, "de-LI"},
    // Japanese (0x11)
    {0x0411, "ja-JP"},
    // French (0x0C)
    {0x040C, "fr-FR"}, {0x080C, "fr-BE"}, {0x0C0C, "fr-CA"}, {0x100C, "fr-CH"}, {0x140C, "fr-LU"},
    {0x180C, "fr-MC"},
    // Polish (0x15)
    {0x0415, "pl-PL"},
    // Korean (0x12)
    {0x0412, "ko-KR"},
    // Turkish (0x1F)
    {0x041F, "tr-TR"},
    // Italian (0x10)
    {0x0410, "it-IT"}, {0x0810, "it-CH"},
};
const size_t WindowsLanguageCount = sizeof WindowsLanguages / sizeof WindowsLanguages[0];

std::string TagOfLangId(uint16_t langId) {
    for (size_t i = 0; i < WindowsLanguageCount; ++i) {
        if (WindowsLanguages[i].langId == langId) return WindowsLanguages[i].tag;
    }
    const uint16_t primary = PrimaryLangId(langId);
    if (primary == 0x04) return "zh";
    for (size_t i = 0; i < LanguageCount; ++i) {
        if (Languages[i].primaryLangId == primary) return LanguageSubtag(Languages[i].tag);
    }
    return std::string();
}
