// The built-in texts: every language has every text, each translation keeps English's markers
// and layout, and the markers are filled in once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "lang/builtin_texts.h"
#include "lang/language_tags.h"

namespace {

// The {name} and %Name% markers of a text, sorted; and its line breaks, tabs and accelerators,
// which the boxes' layout depends on.
std::vector<std::string> Markers(const std::string& text) {
    std::vector<std::string> markers;
    for (size_t open = text.find_first_of("{%"); open != std::string::npos; open = text.find_first_of("{%", open + 1)) {
        const char close = text[open] == '{' ? '}' : '%';
        const size_t end = text.find(close, open + 1);
        if (end == std::string::npos) break;
        markers.push_back(text.substr(open, end - open + 1));
        open = end;
    }
    std::sort(markers.begin(), markers.end());
    for (char layout : {'\n', '\t', '&'}) {
        markers.push_back(std::string(1, layout) + "x" + std::to_string(std::count(text.begin(), text.end(), layout)));
    }
    return markers;
}

TEST(BuiltInTexts, EveryLanguageHasEveryTextWithEnglishsMarkers) {
    ASSERT_EQ(BuiltInTextTableCount, LanguageCount);
    for (size_t i = 0; i < BuiltInTextTableCount; ++i) {
        const LanguageTexts& table = *BuiltInTextTables[i];
        SCOPED_TRACE(table.tag);
        // In the language table's order, so that each language has its table.
        EXPECT_STREQ(table.tag, Languages[i].tag);
        std::set<TextId> seen;
        for (size_t e = 0; e < table.count; ++e) {
            EXPECT_TRUE(seen.insert(table.entries[e].id).second) << "twice: " << TextIdName(table.entries[e].id);
        }
        for (size_t id = 0; id < TextIdCount; ++id) {
            const TextId textId = static_cast<TextId>(id);
            SCOPED_TRACE(TextIdName(textId));
            const char* own = OwnBuiltInText(table.tag, textId);
            ASSERT_NE(own, nullptr) << "missing";
            EXPECT_STRNE(own, "");
            EXPECT_EQ(Markers(own), Markers(BuiltInText("en", textId)));
        }
    }
}

// The English texts are those the programs have always shown; these are pinned by the tests of
// the programs too, the rest here.
TEST(BuiltInTexts, EnglishAndTheFallBackToIt) {
    EXPECT_STREQ(BuiltInText("en", TextId::PrepareTitle), "Preparing Installer ...");
    EXPECT_STREQ(BuiltInText("en", TextId::DriveInvalid),
                 "The drive specified is not valid.  Please select a different path.");
    EXPECT_STREQ(BuiltInText("de", TextId::LanguageBoxCancel), "Abbrechen");
    // An unknown language, or one spelt otherwise than canonically, gets English.
    EXPECT_STREQ(BuiltInText("nl", TextId::DriveFullTitle), "Insufficient Space!");
    EXPECT_STREQ(BuiltInText("DE", TextId::DriveFullTitle), "Insufficient Space!");
    EXPECT_EQ(OwnBuiltInText("nl", TextId::DriveFullTitle), nullptr);
}

TEST(BuiltInTexts, TextIdNames) {
    std::set<std::string> names;
    for (size_t id = 0; id < TextIdCount; ++id) {
        const TextId textId = static_cast<TextId>(id);
        EXPECT_TRUE(names.insert(TextIdName(textId)).second) << TextIdName(textId);
        TextId found;
        ASSERT_TRUE(FindTextId(TextIdName(textId), found));
        EXPECT_EQ(found, textId);
    }
    EXPECT_STREQ(TextIdName(TextId::UninstallTitle), "UNINSTALL_TITLE");
    TextId unused;
    EXPECT_FALSE(FindTextId("BUTTON_NEXT", unused));
}

TEST(FormatText, FillsEachMarkerOnce) {
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"Unable to Create Cab '{path}'", "Unable to Create Cab 'C:\\{file}%TMP%'"},
        {"/{name}=\"{name}\"", "/DIR=\"DIR\""},
        {"{file} in {folder}", "a.bin in D:\\"},
        {"{unknown} stays, {file", "{unknown} stays, {file"},
        {"{}", "{}"},
        {"no markers", "no markers"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::string value = std::string(c.pattern).find("Cab") != std::string::npos ? "C:\\{file}%TMP%" : "";
        EXPECT_EQ(FormatText(c.pattern, {{"path", value}, {"name", "DIR"}, {"file", "a.bin"}, {"folder", "D:\\"}}), c.text);
    }
    EXPECT_EQ(FormatBuiltInText("fr", TextId::SwitchUnknown, {{"word", "/X"}}), "option inconnue « /X »");
}

}  // namespace
