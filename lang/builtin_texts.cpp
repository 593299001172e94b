// Looking up the built-in texts and filling in their markers (see builtin_texts.h).
#include "lang/builtin_texts.h"

#include <cstring>

extern const LanguageTexts EnglishTexts, SimplifiedChineseTexts, RussianTexts, SpanishTexts, BrazilianPortugueseTexts,
    GermanTexts, JapaneseTexts, FrenchTexts, PolishTexts, KoreanTexts, TraditionalChineseTexts, TurkishTexts,
    ItalianTexts;

const LanguageTexts* const BuiltInTextTables[] = {
    &EnglishTexts, &SimplifiedChineseTexts, &RussianTexts, &SpanishTexts, &BrazilianPortugueseTexts,
    &GermanTexts,  &JapaneseTexts,          &FrenchTexts,  &PolishTexts,  &KoreanTexts,
    &TraditionalChineseTexts, &TurkishTexts, &ItalianTexts,
};
const size_t BuiltInTextTableCount = sizeof BuiltInTextTables / sizeof BuiltInTextTables[0];

// Scans the tables in order and stops at the first whose tag equals language exactly, then
// searches that table's entries one by one. It returns null when that table lacks id, and also
// when no table has the tag; it never goes on to a later table.
const char* OwnBuiltInText(const std::string& language, TextId id) {
    for (const LanguageTexts* table : BuiltInTextTables) {
        if (language != table->tag) continue;
        for (size_t i = 0; i < table->count; ++i) {
            if (table->entries[i].id == id) return table->entries[i].text;
        }
        return nullptr;
    }
    return nullptr;
}

// A language whose table lacks id, or a tag no table has, gets English's text. The result is null
// only if English's table lacks id too.
const char* BuiltInText(const std::string& language, TextId id) {
    const char* own = OwnBuiltInText(language, id);
    return own ? own : OwnBuiltInText(EnglishTexts.tag, id);
}

// Copies the pattern up to each '{', then either the value named between the braces or the marker
// itself. For example, "Copy {file} to {dest}" with only file = "a.txt" gives "Copy a.txt to
// {dest}".
std::string FormatText(const std::string& pattern, std::initializer_list<TextValue> values) {
    std::string text;
    size_t at = 0;
    while (at < pattern.size()) {
        const size_t open = pattern.find('{', at);
        const size_t close = open == std::string::npos ? open : pattern.find('}', open);
        // No '{' is left, or the last '{' has no '}' after it: the rest of the pattern is copied
        // unchanged below.
        if (close == std::string::npos) break;
        text.append(pattern, at, open - at);
        const std::string name = pattern.substr(open + 1, close - open - 1);
        const TextValue* found = nullptr;
        for (const TextValue& value : values) {
            // The loop does not stop at a match, so when two values share a name, the later one
            // wins.
            if (name == value.name) found = &value;
        }
        if (found) {
            text += found->value;
        } else {
            text.append(pattern, open, close - open + 1);
        }
        // Scanning resumes in the pattern after the '}', so an inserted value is never read for
        // markers.
        at = close + 1;
    }
    text.append(pattern, at, std::string::npos);
    return text;
}

std::string FormatBuiltInText(const std::string& language, TextId id, std::initializer_list<TextValue> values) {
    return FormatText(BuiltInText(language, id), values);
}
