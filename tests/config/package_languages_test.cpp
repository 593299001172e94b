// A package of several languages: which languages it holds, the files each uses, the defines
// that set the default and the language box, and the texts each language puts in the
// DefineTable.
#include <gtest/gtest.h>

#include "config/language_texts.h"
#include "config/package_languages.h"
#include "tests/common/test_files.h"

namespace {

using Names = std::vector<std::string>;

// The expected list follows the installer's own table order (en, zh-Hans, ru, es, pt-BR, de, ja,
// fr, pl, ko, zh-Hant, tr, it), with the default put first whatever its place there; here that
// gives en, ru, de, ja, zh-Hant.
TEST(PackageLanguages, FoundByTheirFoldersWithTheDefaultFirst) {
    const Names names = {"props.xml", "install.xml", "defines.xml", "license.txt", "logo.bmp",
                         "lang\\ja\\props.xml", "lang/de/props.xml", "lang\\de\\license.txt", "lang\\zh-Hant\\props.xml",
                         "lang\\RU\\props.xml"};
    // Problems are collected into this vector while the scan goes on: a misspelt folder is still
    // found and listed, and the complaint is added alongside.
    std::vector<std::string> problems;
    // The table's order, whatever the names' order; a folder in another case is found.
    EXPECT_EQ(FindPackageLanguages(names, "en", &problems), (Names{"en", "ru", "de", "ja", "zh-Hant"}));
    EXPECT_EQ(problems, Names{"cfg\\lang\\RU\\ must be spelt ru"});
    // A package of one language.
    EXPECT_EQ(FindPackageLanguages({"props.xml", "install.xml"}, "en"), Names{"en"});
    EXPECT_EQ(FindPackageLanguages({"props.xml", "lang\\en\\props.xml"}, "ja"), (Names{"ja", "en"}));
}

// Each name is paired with cfg\props.xml, so only the default survives; the refused folder adds
// exactly one message and nothing to the language list.
TEST(PackageLanguages, WhatIsWrongUnderLang) {
    const struct {
        const char* name;
        const char* problem;
    } cases[] = {
        {"lang\\nl\\props.xml", "cfg\\lang\\nl\\ is named by no language the installer knows"},
        {"lang\\zh\\props.xml", "cfg\\lang\\zh\\ is named by no language the installer knows"},
        {"lang\\zh-CN\\props.xml", "cfg\\lang\\zh-CN\\ must be named zh-Hans, the tag's one spelling"},
        {"lang\\de-DE\\props.xml", "cfg\\lang\\de-DE\\ must be named de, the tag's one spelling"},
        {"lang\\en\\props.xml", "cfg\\lang\\en\\ holds the default language en, which is cfg\\ itself"},
        {"lang\\fr\\license.txt", "cfg\\lang\\fr\\ has no props.xml"},
        {"lang\\fr\\sub\\props.xml", "cfg\\lang\\fr\\ has no props.xml"},
        {"lang\\readme.txt", "cfg\\lang\\readme.txt is a file: cfg\\lang\\ holds one folder per language"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        EXPECT_EQ(FindPackageLanguages({"props.xml", c.name}, "en", &problems), Names{"en"});
        EXPECT_EQ(problems, Names{c.problem});
    }
}

// Each file from the language's folder where it has one, else cfg\'s; the default's are cfg\'s.
TEST(PackageLanguages, FilesOfALanguage) {
    // The folder spelling is mixed on purpose: lang\de, lang/De, and LICENSE.TXT in capitals.
    const Names names = {"props.xml", "license.txt", "readme.txt", "logo.bmp", "product.bmp",
                         "lang\\de\\props.xml", "lang\\de\\LICENSE.TXT", "lang/De/product.bmp", "lang\\ja\\props.xml"};
    LanguageFiles german = FilesOfLanguage(names, "de", "en");
    // The expected paths use backslashes, the file's lowercase name and the folder spelt De,
    // though props.xml itself was listed under lang\de.
    EXPECT_EQ(german.props, "lang\\De\\props.xml");
    EXPECT_EQ(german.license, "lang\\De\\license.txt");
    // German has no readme.txt or logo.bmp of its own, so both come from cfg\.
    EXPECT_EQ(german.readme, "readme.txt");
    EXPECT_EQ(german.logo, "logo.bmp");
    EXPECT_EQ(german.product, "lang\\De\\product.bmp");
    // The larger pictures come from where the pictures come from, given or not.
    EXPECT_EQ(german.largeLogo, "logo@2x.bmp");
    EXPECT_EQ(german.largeProduct, "lang\\De\\product@2x.bmp");
    // Japanese has only props.xml in its folder, so its license falls back to cfg\license.txt.
    LanguageFiles japanese = FilesOfLanguage(names, "ja", "en");
    EXPECT_EQ(japanese.props, "lang\\ja\\props.xml");
    EXPECT_EQ(japanese.license, "license.txt");
    for (const char* language : {"en", "fr"}) {
        LanguageFiles files = FilesOfLanguage(names, language, "en");
        EXPECT_EQ(files.props, "props.xml");
        EXPECT_EQ(files.license, "license.txt");
        EXPECT_EQ(files.product, "product.bmp");
        EXPECT_EQ(files.largeProduct, "product@2x.bmp");
    }
}

// A failing case still checks the settings: the tag falls back to en, while a valid LanguageBox
// beside a bad DefaultLanguage is still read, as the nl/auto case expects WhenNoMatch.
TEST(PackageLanguages, TheDefines) {
    const struct {
        const char* defaultLanguage;  // null: undefined
        const char* box;
        bool ok;
        const char* tag;
        LanguageBoxMode mode;
        const char* error;
    } cases[] = {
        {nullptr, nullptr, true, "en", LanguageBoxMode::Always, ""},
        {"ja", "auto", true, "ja", LanguageBoxMode::WhenNoMatch, ""},
        {"zh-TW", "NEVER", true, "zh-Hant", LanguageBoxMode::Never, ""},
        {"De-at", "Always", true, "de", LanguageBoxMode::Always, ""},
        {"%Base%", nullptr, true, "ru", LanguageBoxMode::Always, ""},
        {"nl", "auto", false, "en", LanguageBoxMode::WhenNoMatch, "DefaultLanguage 'nl' is no language the installer knows"},
        {"pt-PT", nullptr, false, "en", LanguageBoxMode::Always, "DefaultLanguage 'pt-PT' is no language the installer knows"},
        {nullptr, "sometimes", false, "en", LanguageBoxMode::Always, "LanguageBox is 'sometimes': give always, auto or never"},
    };
    for (const auto& c : cases) {
        // The trace prints "-" for an undefined define so the failing case can be told apart.
        SCOPED_TRACE(std::string(c.defaultLanguage ? c.defaultLanguage : "-") + " " + (c.box ? c.box : "-"));
        DefineTable defines;
        // Base is set for the %Base% case: DefaultLanguage is expanded through the table first, so
        // %Base% becomes ru.
        defines.Set("Base", "ru");
        if (c.defaultLanguage) defines.Set(DefaultLanguageDefine, c.defaultLanguage);
        if (c.box) defines.Set(LanguageBoxDefine, c.box);
        // Left untouched by undefined defines, these defaults are en and Always, as the first case
        // shows.
        LanguageSettings settings;
        std::string error;
        EXPECT_EQ(ReadLanguageSettings(defines, settings, error), c.ok);
        EXPECT_EQ(settings.defaultLanguage, c.tag);
        EXPECT_EQ(settings.box, c.mode);
        EXPECT_EQ(error, c.error);
    }
}

// Always still needs at least two languages: with 1 it hides the box. Never hides it for any
// count.
TEST(PackageLanguages, WhenTheBoxShows) {
    using M = LanguageMatch;
    for (M match : {M::Exact, M::Primary, M::None}) {
        EXPECT_TRUE(ShowsLanguageBox(LanguageBoxMode::Always, 2, match));
        EXPECT_FALSE(ShowsLanguageBox(LanguageBoxMode::Never, 4, match));
        EXPECT_FALSE(ShowsLanguageBox(LanguageBoxMode::Always, 1, match));
        // Only a failed match shows the box under WhenNoMatch; a Primary match counts as found.
        EXPECT_EQ(ShowsLanguageBox(LanguageBoxMode::WhenNoMatch, 3, match), match == M::None);
    }
}

// The choice for a run: /LANG matched as the UI language is, and then no box; the box only in
// an interactive run, by the LanguageBox rule.
TEST(PackageLanguages, PlanForARun) {
    // Default settings apply: en as default, box Always.
    const Names names = {"props.xml", "lang\\de\\props.xml", "lang\\ja\\props.xml"};
    LanguageSettings settings;
    // The arguments are the /LANG value (empty here), the UI language id and whether the run is
    // interactive; 0x0C07 is reported back as de-AT, which the package serves as de.
    LanguagePlan plan = PlanLanguage(settings, names, "", 0x0C07, true);
    EXPECT_EQ(plan.languages, (Names{"en", "de", "ja"}));
    EXPECT_EQ(plan.choice.tag, "de");
    EXPECT_EQ(plan.choice.match, LanguageMatch::Exact);
    EXPECT_EQ(plan.source, LanguageSource::UiLanguage);
    EXPECT_TRUE(plan.showBox);
    EXPECT_EQ(plan.uiTag, "de-AT");
    // The same choice in a non-interactive run never shows the box, even under Always.
    EXPECT_FALSE(PlanLanguage(settings, names, "", 0x0C07, false).showBox);

    // A /LANG that the package has wins over the UI language, and no box follows, even under
    // Always.
    plan = PlanLanguage(settings, names, "ja", 0x0407, true);
    EXPECT_EQ(plan.choice.tag, "ja");
    EXPECT_EQ(plan.source, LanguageSource::Switch);
    EXPECT_FALSE(plan.showBox);
    // /LANG of a language the package lacks: its default, still no box.
    plan = PlanLanguage(settings, names, "ru", 0x0407, true);
    EXPECT_EQ(plan.choice.tag, "en");
    EXPECT_FALSE(plan.showBox);

    // From here the box appears only when the UI language matched none of the package's languages.
    settings.box = LanguageBoxMode::WhenNoMatch;
    // This UI language finds a package language, so no box.
    EXPECT_FALSE(PlanLanguage(settings, names, "", 0x0411, true).showBox);
    // This one finds none, so the default en is chosen and the box is offered.
    plan = PlanLanguage(settings, names, "", 0x0419, true);
    EXPECT_EQ(plan.choice.tag, "en");
    EXPECT_TRUE(plan.showBox);
    // A package of one language never asks.
    EXPECT_FALSE(PlanLanguage(LanguageSettings(), {"props.xml"}, "", 0x0419, true).showBox);
}

TEST(PackageLanguages, TheRunLogLine) {
    // The line's wording depends on the source; for the UI language it names the tag and how it
    // matched.
    EXPECT_EQ(LanguageRunLogLine("de", LanguageSource::UiLanguage, LanguageMatch::Exact, "de-AT"),
              "Language: de (the Windows UI language de-AT, exactly)");
    EXPECT_EQ(LanguageRunLogLine("pt-BR", LanguageSource::UiLanguage, LanguageMatch::Primary, "pt-PT"),
              "Language: pt-BR (the Windows UI language pt-PT, by its primary language)");
    // An empty UI tag is written as "unknown".
    EXPECT_EQ(LanguageRunLogLine("en", LanguageSource::UiLanguage, LanguageMatch::None, ""),
              "Language: en (the package's default: the Windows UI language unknown matched none of its languages)");
    // For /LANG and the box, the UI tag and the match kind are left out of the line.
    EXPECT_EQ(LanguageRunLogLine("ja", LanguageSource::Switch, LanguageMatch::Exact, "de-DE"), "Language: ja (/LANG)");
    EXPECT_EQ(LanguageRunLogLine("ru", LanguageSource::Box, LanguageMatch::None, "de-DE"),
              "Language: ru (chosen in the language box)");
}

// The layers: built-in texts of the language, the default's props (but not its wording of
// built-in texts for another language), the language's props.
TEST(LanguageTexts, Layers) {
    // These two tables stand in for cfg\props.xml and cfg\lang\de\props.xml.
    PropertyTable english, german;
    // ASSERT stops the test here, since every lookup below depends on the loaded strings.
    ASSERT_TRUE(english.Load(WriteTestFile("props.xml",
                                           "<Properties>\n"
                                           "  <String id=\"BUTTON_NEXT\">Next</String>\n"
                                           "  <String id=\"WELCOME_TEXT\">Welcome</String>\n"
                                           "  <String id=\"SETUP_DRIVE_FULL_TITLE\">Disk full</String>\n"
                                           "</Properties>\n")));
    ASSERT_TRUE(german.Load(WriteTestFile("props_de.xml",
                                          "<Properties>\n"
                                          "  <String id=\"BUTTON_NEXT\">Weiter</String>\n"
                                          "  <String id=\"SETUP_DRIVE_INVALID_TITLE\">Falsches Laufwerk</String>\n"
                                          "</Properties>\n")));
    DefineTable one;
    // A null language table means the default alone: its props over the built-in English texts.
    SetLanguageTexts(one, "en", english, nullptr);
    EXPECT_EQ(one.Lookup("BUTTON_NEXT"), "Next");
    EXPECT_EQ(one.Lookup("SETUP_DRIVE_FULL_TITLE"), "Disk full");
    // The props lack SETUP_DRIVE_INVALID_TITLE, so the built-in English text fills it.
    EXPECT_EQ(one.Lookup("SETUP_DRIVE_INVALID_TITLE"), "Invalid Drive!");

    DefineTable two;
    SetLanguageTexts(two, "de", english, &german);
    EXPECT_EQ(two.Lookup("BUTTON_NEXT"), "Weiter");
    EXPECT_EQ(two.Lookup("WELCOME_TEXT"), "Welcome");
    // English props give "Disk full", yet German gets its built-in text, not the English wording.
    EXPECT_EQ(two.Lookup("SETUP_DRIVE_FULL_TITLE"), "Nicht genug Speicherplatz!");
    // The language's own props override the built-in German text.
    EXPECT_EQ(two.Lookup("SETUP_DRIVE_INVALID_TITLE"), "Falsches Laufwerk");
    // In neither props file: the built-in German text is used.
    EXPECT_EQ(two.Lookup("PREPARE_DIALOG_TITLE"), "Installation wird vorbereitet ...");
}

}  // namespace
