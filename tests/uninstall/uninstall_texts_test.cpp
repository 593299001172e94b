// The uninstaller's texts: the props.xml copy's own ids where it has them, expanded with the
// install name and the copy's other texts; English for an id the copy lacks or without a copy.
#include <gtest/gtest.h>

#include "tests/common/test_files.h"
#include "uninstall/uninstall_texts.h"

namespace {

TEST(UninstallTexts, FromTheCopyWithEnglishForWhatItLacks) {
    std::string props = WriteTestFile("props.xml",
                                      "<Properties>\n"
                                      "  <String id=\"GAME\">Zel &amp; Co</String>\n"
                                      "  <String id=\"UNINSTALL_TITLE\">Remove %GAME%</String>\n"
                                      "  <String id=\"UNINSTALL_CONFIRM_TEXT\">Remove %InstallName%?&cr;Sure?</String>\n"
                                      "</Properties>\n");
    UninstallTexts texts = LoadUninstallTexts(props, "Zel Demo");
    EXPECT_EQ(texts.title, "Remove Zel & Co");
    EXPECT_EQ(texts.confirm, "Remove Zel Demo?\nSure?");
    EXPECT_EQ(texts.done, "Zel Demo has been removed from your computer.");
    EXPECT_EQ(texts.close, "&Close");

    for (const std::string& missing : {std::string(), TestFilePath("none.xml"), WriteTestFile("broken.xml", "<Properties><String")}) {
        UninstallTexts english = LoadUninstallTexts(missing, "Zel Demo");
        EXPECT_EQ(english.title, "Uninstall Zel Demo") << missing;
        EXPECT_EQ(english.userData.find("Do you also want to remove your saved games and settings of Zel Demo?\n"), 0u);
    }
}

// The logged language gives what the copy lacks; the copy still wins where it has a text.
TEST(UninstallTexts, InTheLoggedLanguage) {
    std::string props = WriteTestFile("props_de.xml",
                                      "<Properties>\n"
                                      "  <String id=\"UNINSTALL_TITLE\">%InstallName% entfernen</String>\n"
                                      "</Properties>\n");
    UninstallTexts german = LoadUninstallTexts(props, "Zel", "de");
    EXPECT_EQ(german.title, "Zel entfernen");
    EXPECT_EQ(german.done, "Zel wurde von Ihrem Computer entfernt.");
    EXPECT_EQ(german.close, "&Schließen");
    UninstallTexts japanese = LoadUninstallTexts(std::string(), "", "ja");
    EXPECT_EQ(japanese.title, "このプログラム のアンインストール");
    EXPECT_EQ(LoadUninstallTexts(std::string(), "Zel", "zh-TW").removing, "正在移除 Zel...");
    // A tag no installer writes, from a log any program could have written: English.
    EXPECT_EQ(LoadUninstallTexts(std::string(), "Zel", "xx-<>").title, "Uninstall Zel");
}

}  // namespace
