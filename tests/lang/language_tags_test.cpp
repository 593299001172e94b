// Tags as people and Windows write them, brought to the one spelling the installer compares;
// Windows' language ids read as tags.
#include <gtest/gtest.h>

#include <set>

#include "lang/language_tags.h"
#include "lang/windows_languages.h"

namespace {

TEST(LanguageTags, CanonicalSpelling) {
    const struct {
        const char* text;
        const char* tag;  // null: no tag of ours
    } cases[] = {
        {"en", "en"}, {"EN", "en"}, {"en-US", "en"}, {"en_gb", "en"}, {"en-029", "en"},
        {"de-AT", "de"}, {"De-ch", "de"}, {"de-DE-1996", "de"}, {"es-419", "es"}, {"fr-CA", "fr"},
        {"ja-JP", "ja"}, {"ko-KR", "ko"}, {"ru", "ru"}, {"pl-PL", "pl"}, {"tr-TR", "tr"}, {"it-CH", "it"},
        {"en-US-u-ca-gregory", "en"},
        // Chinese by its script, or a region whose script is known; never guessed.
        {"zh-Hans", "zh-Hans"}, {"ZH-HANS", "zh-Hans"}, {"zh-CN", "zh-Hans"}, {"zh_sg", "zh-Hans"},
        {"zh-Hans-HK", "zh-Hans"}, {"zh-Hant", "zh-Hant"}, {"zh-TW", "zh-Hant"}, {"zh-HK", "zh-Hant"},
        {"zh-MO", "zh-Hant"}, {"zh-Hant-CN", "zh-Hant"}, {"zh", nullptr}, {"zh-US", nullptr}, {"zh-Latn", nullptr},
        // Portuguese: Brazil's, or the bare language; European Portuguese is no tag of ours.
        {"pt-BR", "pt-BR"}, {"pt-br", "pt-BR"}, {"pt", "pt-BR"}, {"pt-PT", nullptr}, {"pt-AO", nullptr},
        // Not ours, or not well formed.
        {"nl", nullptr}, {"cs-CZ", nullptr}, {"", nullptr}, {"d", nullptr}, {"deu1", nullptr}, {"de-", nullptr},
        {"-de", nullptr}, {"de--AT", nullptr}, {"de AT", nullptr}, {"de-abcdefghi", nullptr}, {"dé", nullptr},
        {"english", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string tag = "unchanged";
        EXPECT_EQ(CanonicalLanguageTag(c.text, tag), c.tag != nullptr);
        if (c.tag) {
            EXPECT_EQ(tag, c.tag);
        }
    }
}

// The table's own tags are canonical, each once, and every language has its own name.
TEST(LanguageTags, TheTableIsCanonical) {
    EXPECT_EQ(LanguageCount, 13u);
    std::set<std::string> tags;
    for (size_t i = 0; i < LanguageCount; ++i) {
        const Language& language = Languages[i];
        SCOPED_TRACE(language.tag);
        std::string tag;
        ASSERT_TRUE(CanonicalLanguageTag(language.tag, tag));
        EXPECT_EQ(tag, language.tag);
        EXPECT_TRUE(tags.insert(tag).second);
        EXPECT_EQ(FindLanguage(tag), &language);
        // winget's locale names the same language.
        ASSERT_TRUE(CanonicalLanguageTag(language.wingetLocale, tag));
        EXPECT_EQ(tag, language.tag);
        EXPECT_STRNE(language.ownName, "");
    }
    EXPECT_STREQ(Languages[0].tag, "en");
    EXPECT_STREQ(FindLanguage("de")->ownName, "Deutsch");
    EXPECT_STREQ(FindLanguage("ja")->ownName, "日本語");
    EXPECT_STREQ(FindLanguage("zh-Hans")->ownName, "简体中文");
    EXPECT_STREQ(FindLanguage("zh-Hant")->ownName, "繁體中文");
    EXPECT_STREQ(FindLanguage("pt-BR")->ownName, "Português (Brasil)");
    EXPECT_EQ(FindLanguage("DE"), nullptr);
    EXPECT_EQ(FindLanguage("de-AT"), nullptr);
}

TEST(WindowsLanguages, LangIdsToTags) {
    const struct {
        uint16_t langId;
        const char* tag;
    } cases[] = {
        {0x0409, "en-US"}, {0x0809, "en-GB"}, {0x0407, "de-DE"}, {0x0C07, "de-AT"}, {0x0411, "ja-JP"},
        {0x0419, "ru-RU"}, {0x0804, "zh-CN"}, {0x0404, "zh-TW"}, {0x0C04, "zh-HK"}, {0x1004, "zh-SG"},
        {0x1404, "zh-MO"}, {0x7C04, "zh-Hant"}, {0x0416, "pt-BR"}, {0x0816, "pt-PT"}, {0x0C0A, "es-ES"},
        {0x080A, "es-MX"}, {0x0412, "ko-KR"}, {0x041F, "tr-TR"}, {0x0410, "it-IT"}, {0x0415, "pl-PL"},
        {0x040C, "fr-FR"},
        // A variant the table lacks: its primary language alone; Chinese without a script.
        {0x7C07, "de"}, {0x0009, "en"}, {0x3C04, "zh"},
        // A language the installer does not speak.
        {0x0413, ""}, {0x0000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.langId);
        EXPECT_EQ(TagOfLangId(c.langId), c.tag);
    }
}

// Every row's tag names one of the table's languages (exactly or by its primary language), and
// its primary id is that language's.
TEST(WindowsLanguages, EveryRowNamesALanguageOfItsPrimaryId) {
    std::set<uint16_t> seen;
    for (size_t i = 0; i < WindowsLanguageCount; ++i) {
        const WindowsLanguage& row = WindowsLanguages[i];
        SCOPED_TRACE(row.tag);
        EXPECT_TRUE(seen.insert(row.langId).second) << "the id twice";
        const std::string subtag = LanguageSubtag(row.tag);
        bool found = false;
        for (size_t l = 0; l < LanguageCount; ++l) {
            if (LanguageSubtag(Languages[l].tag) != subtag) continue;
            EXPECT_EQ(Languages[l].primaryLangId, PrimaryLangId(row.langId));
            found = true;
        }
        EXPECT_TRUE(found);
    }
}

}  // namespace
