// The language table and the canonical spelling of tags (see language_tags.h).
#include "lang/language_tags.h"

#include <cstring>
#include <vector>

// Both Chinese rows share the primary id 0x04, so the primary id alone does not tell their scripts
// apart.
const Language Languages[] = {
    {"en", "English", "English", 0x09, "en-US"},
    {"zh-Hans", "简体中文", "Chinese (Simplified)", 0x04, "zh-CN"},
    {"ru", "Русский", "Russian", 0x19, "ru-RU"},
    {"es", "Español", "Spanish", 0x0A, "es-ES"},
    {"pt-BR", "Português (Brasil)", "Portuguese (Brazil)", 0x16, "pt-BR"},
    {"de", "Deutsch", "German", 0x07, "de-DE"},
    {"ja", "日本語", "Japanese", 0x11, "ja-JP"},
    {"fr", "Français", "French", 0x0C, "fr-FR"},
    {"pl", "Polski", "Polish", 0x15, "pl-PL"},
    {"ko", "한국어", "Korean", 0x12, "ko-KR"},
    {"zh-Hant", "繁體中文", "Chinese (Traditional)", 0x04, "zh-TW"},
    {"tr", "Türkçe", "Turkish", 0x1F, "tr-TR"},
    {"it", "Italiano", "Italian", 0x10, "it-IT"},
};
const size_t LanguageCount = sizeof Languages / sizeof Languages[0];

namespace {

// Only ASCII A to Z are lowered; every other byte, UTF-8 bytes included, stays as it is.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool IsAlphanumeric(char c) {
    c = Lower(c);
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// True for an empty text, so callers check the length themselves.
bool IsLetters(const std::string& text) {
    for (char c : text) {
        if (Lower(c) < 'a' || Lower(c) > 'z') return false;
    }
    return true;
}

// The subtags of text in lower case; false when it is not well formed.
bool SplitSubtags(const std::string& text, std::vector<std::string>& subtags) {
    // Starts with one empty subtag, and each '-' or '_' opens a new one. "DE_de" gives {"de",
    // "de"}; "de-" gives {"de", ""}, which the empty check below rejects, as it does "en--US".
    subtags.assign(1, std::string());
    for (char c : text) {
        if (c == '-' || c == '_') {
            subtags.emplace_back();
        } else if (IsAlphanumeric(c)) {
            subtags.back() += Lower(c);
        } else {
            return false;
        }
    }
    for (const std::string& subtag : subtags) {
        if (subtag.empty() || subtag.size() > 8) return false;
    }
    // The language itself: two or three letters.
    return subtags[0].size() >= 2 && subtags[0].size() <= 3 && IsLetters(subtags[0]);
}

bool OneOf(const std::string& text, std::initializer_list<const char*> choices) {
    for (const char* choice : choices) {
        if (text == choice) return true;
    }
    return false;
}

}  // namespace

// The comparison is case-sensitive, so "ZH-HANS" finds nothing; only the table's exact spelling is
// found.
const Language* FindLanguage(const std::string& canonicalTag) {
    for (size_t i = 0; i < LanguageCount; ++i) {
        if (canonicalTag == Languages[i].tag) return &Languages[i];
    }
    return nullptr;
}

std::string LanguageSubtag(const std::string& text) {
    std::vector<std::string> subtags;
    return SplitSubtags(text, subtags) ? subtags[0] : std::string();
}

bool CanonicalLanguageTag(const std::string& text, std::string& tag) {
    std::vector<std::string> subtags;
    if (!SplitSubtags(text, subtags)) return false;
    const std::string& language = subtags[0];
    // The subtags after the language: a script (four letters), then a region (two letters or
    // three digits); whatever follows is a variant or an extension.
    std::string script, region;
    size_t next = 1;
    if (next < subtags.size() && subtags[next].size() == 4 && IsLetters(subtags[next])) script = subtags[next++];
    // The region is taken only from the subtag right after the language or script, and only when
    // it has two or three characters. A later subtag, as "1996" in "de-DE-1996", is ignored.
    if (next < subtags.size() && (subtags[next].size() == 2 || subtags[next].size() == 3)) region = subtags[next];
    // A script decides before any region: "zh-Hant-CN" is "zh-Hant". "zh-Latn" and "zh-US" give
    // false.
    if (language == "zh") {
        if (script == "hans" || (script.empty() && OneOf(region, {"cn", "sg", "my"}))) {
            tag = "zh-Hans";
            return true;
        }
        if (script == "hant" || (script.empty() && OneOf(region, {"tw", "hk", "mo"}))) {
            tag = "zh-Hant";
            return true;
        }
        return false;
    }
    // Any script is ignored here: "pt-Latn-BR" has region "br" and so gives "pt-BR".
    if (language == "pt") {
        if (!region.empty() && region != "br") return false;
        tag = "pt-BR";
        return true;
    }
    // Only tags without '-' are compared, so "zh-Hans", "zh-Hant" and "pt-BR" are never reached
    // here. Any region is dropped, so "en-GB" matches "en".
    for (size_t i = 0; i < LanguageCount; ++i) {
        if (std::strchr(Languages[i].tag, '-') == nullptr && language == Languages[i].tag) {
            tag = Languages[i].tag;
            return true;
        }
    }
    return false;
}
