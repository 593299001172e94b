// The choice of a package's language: exactly, then by primary language (never across Chinese
// scripts), else the package's default.
#include <gtest/gtest.h>

#include "lang/language_choice.h"
#include "lang/windows_languages.h"

namespace {

TEST(LanguageChoice, ExactThenPrimaryThenDefault) {
    const std::vector<std::string> package = {"en", "de", "ja", "pt-BR", "zh-Hant", "ru"};
    const struct {
        uint16_t langId;
        const char* tag;
        LanguageMatch match;
    } cases[] = {
        {0x0409, "en", LanguageMatch::Exact},      {0x0809, "en", LanguageMatch::Exact},
        {0x0407, "de", LanguageMatch::Exact},      {0x0C07, "de", LanguageMatch::Exact},
        {0x1407, "de", LanguageMatch::Exact},      {0x7C07, "de", LanguageMatch::Exact},
        {0x0411, "ja", LanguageMatch::Exact},      {0x0419, "ru", LanguageMatch::Exact},
        {0x0416, "pt-BR", LanguageMatch::Exact},   {0x0816, "pt-BR", LanguageMatch::Primary},
        {0x0404, "zh-Hant", LanguageMatch::Exact}, {0x0C04, "zh-Hant", LanguageMatch::Exact},
        // Simplified Chinese readers do not get Traditional, nor a Chinese of unknown script.
        {0x0804, "en", LanguageMatch::None},       {0x1004, "en", LanguageMatch::None},
        {0x3C04, "en", LanguageMatch::None},
        {0x040C, "en", LanguageMatch::None},       {0x0413, "en", LanguageMatch::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.langId);
        LanguageChoice choice = ChooseLanguage(TagOfLangId(c.langId), package, "en");
        EXPECT_EQ(choice.tag, c.tag);
        EXPECT_EQ(choice.match, c.match);
    }
    // And the reverse: Traditional readers do not get Simplified.
    LanguageChoice taiwan = ChooseLanguage("zh-TW", {"ja", "zh-Hans"}, "ja");
    EXPECT_EQ(taiwan.tag, "ja");
    EXPECT_EQ(taiwan.match, LanguageMatch::None);
    EXPECT_EQ(ChooseLanguage("zh-CN", {"ja", "zh-Hans"}, "ja").tag, "zh-Hans");
    // The default need not be English.
    EXPECT_EQ(ChooseLanguage("ko", {"ja", "de"}, "ja").tag, "ja");
    EXPECT_EQ(ChooseLanguage("", {"ja", "de"}, "ja").tag, "ja");
}

// /LANG names a language of the table, exactly or by its primary language.
TEST(LanguageChoice, KnownLanguages) {
    const struct {
        const char* wanted;
        const char* tag;  // null: unknown
    } cases[] = {
        {"de", "de"},       {"DE-at", "de"},   {"zh-TW", "zh-Hant"}, {"zh-cn", "zh-Hans"}, {"pt", "pt-BR"},
        {"pt-PT", "pt-BR"}, {"en-GB", "en"},   {"zh", nullptr},      {"zh-US", nullptr},   {"nl", nullptr},
        {"", nullptr},      {"de-", nullptr},  {"x", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        std::string tag;
        EXPECT_EQ(KnownLanguage(c.wanted, tag), c.tag != nullptr);
        if (c.tag) {
            EXPECT_EQ(tag, c.tag);
        }
    }
}

// Before the package is read: /LANG's language, else the UI language's, else English.
TEST(LanguageChoice, StartLanguage) {
    EXPECT_EQ(StartLanguage("fr", 0x0411), "fr");
    EXPECT_EQ(StartLanguage("", 0x0411), "ja");
    EXPECT_EQ(StartLanguage("", 0x0816), "pt-BR");
    EXPECT_EQ(StartLanguage("", 0x0C04), "zh-Hant");
    EXPECT_EQ(StartLanguage("", 0x3C04), "en");
    EXPECT_EQ(StartLanguage("", 0x0413), "en");
}

}  // namespace
