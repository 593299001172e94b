// The installer's and the uninstaller's own texts, one table per language (texts/<tag>.cpp), and
// the filling in of their {name} markers. English is the table every other falls back on: a
// text a language lacks, or a language the installer does not know, gives the English one.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "lang/text_ids.h"

struct TextEntry {
    TextId id;
    const char* text;  // UTF-8
};

struct LanguageTexts {
    const char* tag;  // canonical, as language_tags.h has it
    const TextEntry* entries;
    size_t count;
};

// Every language's table, English first.
extern const LanguageTexts* const BuiltInTextTables[];
extern const size_t BuiltInTextTableCount;

// The text of id in language (a canonical tag), or English's.
const char* BuiltInText(const std::string& language, TextId id);

// The language's own text of id, or null when its table lacks it (for the tests of the tables).
const char* OwnBuiltInText(const std::string& language, TextId id);

struct TextValue {
    const char* name;   // the marker's name, without the braces
    std::string value;
};

// pattern with every {name} of values replaced by its value, once: a value's own braces or
// percent signs stay as they are. A marker without a value stays too.
std::string FormatText(const std::string& pattern, std::initializer_list<TextValue> values);

// The text of id in language with its markers filled in.
std::string FormatBuiltInText(const std::string& language, TextId id, std::initializer_list<TextValue> values);
