// The installer's switches as a package manager or a person types them, read from the words a
// Windows command line splits into.
#include <gtest/gtest.h>

#include "config/command_words.h"
#include "config/setup_switches.h"

namespace {

// The words are split as the arguments after a program name; erasing that first word leaves only
// the switches.
std::vector<std::string> Words(const std::string& commandLine) {
    std::vector<std::string> words = SplitCommandLine("setup.exe " + commandLine);
    words.erase(words.begin());
    return words;
}

// Switch names ignore case and accept - as well as /; VERYSILENT outranks SILENT in either order;
// of repeated /DIR or /LANG, the last wins.
TEST(SetupSwitches, UnderstoodSwitches) {
    struct Case {
        const char* line;
        SetupMode mode;
        const char* dir;    // null: not given
        const char* group;  // null: not given
        bool noIcons, help;
        const char* log;
        // Cases that omit the language expect none given, and that is "".
        const char* language = "";
    } cases[] = {
        {"", SetupMode::Interactive, nullptr, nullptr, false, false, ""},
        {"/SILENT", SetupMode::Silent, nullptr, nullptr, false, false, ""},
        {"/verysilent", SetupMode::VerySilent, nullptr, nullptr, false, false, ""},
        {"/VERYSILENT /SILENT", SetupMode::VerySilent, nullptr, nullptr, false, false, ""},
        {"/SILENT -VerySilent", SetupMode::VerySilent, nullptr, nullptr, false, false, ""},
        {"/DIR=\"C:\\Program Files\\Zel Game\" /GROUP=\"Zel\"", SetupMode::Interactive, "C:\\Program Files\\Zel Game",
         "Zel", false, false, ""},
        {"/Dir=D:\\Games /dir=\"E:\\Later\"", SetupMode::Interactive, "E:\\Later", nullptr, false, false, ""},
        {"/DIR=\"%ProgramFiles%\\Zel\" /NOICONS", SetupMode::Interactive, "%ProgramFiles%\\Zel", nullptr, true, false, ""},
        {"/LOG=\"C:\\temp\\zel setup.log\" /SILENT", SetupMode::Silent, nullptr, nullptr, false, false, "C:\\temp\\zel setup.log"},
        {"/?", SetupMode::Interactive, nullptr, nullptr, false, true, ""},
        {"/HELP /VERYSILENT", SetupMode::VerySilent, nullptr, nullptr, false, true, ""},
        {"/DIR=\"C:\\a=b\"", SetupMode::Interactive, "C:\\a=b", nullptr, false, false, ""},
        // /LANG names the language by any spelling of a tag the installer knows.
        {"/LANG=de", SetupMode::Interactive, nullptr, nullptr, false, false, "", "de"},
        {"/SILENT -lang=\"zh-TW\"", SetupMode::Silent, nullptr, nullptr, false, false, "", "zh-Hant"},
        {"/LANG=ja /LANG=pt-PT", SetupMode::Interactive, nullptr, nullptr, false, false, "", "pt-BR"},
    };
    // Only the first = splits a switch from its value, so C:\a=b comes through whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetupSwitches switches;
        std::string error;
        // ASSERT ends the case on a refusal and prints the parser's reason.
        ASSERT_TRUE(ParseSetupSwitches(Words(c.line), switches, error)) << error;
        EXPECT_EQ(switches.mode, c.mode);
        // hasDir records whether the switch appeared; a null dir in the table means false and an
        // empty string.
        EXPECT_EQ(switches.hasDir, c.dir != nullptr);
        EXPECT_EQ(switches.dir, c.dir ? c.dir : "");
        EXPECT_EQ(switches.hasGroup, c.group != nullptr);
        EXPECT_EQ(switches.group, c.group ? c.group : "");
        EXPECT_EQ(switches.noIcons, c.noIcons);
        EXPECT_EQ(switches.help, c.help);
        EXPECT_EQ(switches.logPath, c.log);
        EXPECT_EQ(switches.language, c.language);
    }
}

// Refused with the reason; a run asked to be silent still knows it, and where its log goes.
TEST(SetupSwitches, RefusedSwitchesKeepTheModeAndTheLog) {
    // The mode and the log path are kept even when the parse fails, so a silent run can still
    // report its error where it was asked to.
    struct Case {
        const char* line;
        const char* reason;
        SetupMode mode;
        const char* log;
    } cases[] = {
        {"/BOGUS", "unknown switch '/BOGUS'", SetupMode::Interactive, ""},
        {"/S", "unknown switch '/S'", SetupMode::Interactive, ""},
        {"/DIR", "the switch /DIR needs a value: /DIR=\"...\"", SetupMode::Interactive, ""},
        {"/VERYSILENT /GROUP= /LOG=x.log", "the switch /GROUP needs a value: /GROUP=\"...\"", SetupMode::VerySilent, "x.log"},
        {"/SILENT=1", "the switch /SILENT takes no value", SetupMode::Interactive, ""},
        {"/LOG=y.log /SILENT C:\\Games", "'C:\\Games' is not a switch", SetupMode::Silent, "y.log"},
        {"/", "'/' is not a switch", SetupMode::Interactive, ""},
        // The backslash before the closing quote makes the quote part of the value.
        {"/VERYSILENT /DIR=\"C:\\Games\\Zel\\\"",
         "the value of /DIR holds a quote: a backslash right before the closing quote escapes it "
         "(write \"C:\\Games\\Zel\" or \"C:\\Games\\Zel\\\\\")",
         SetupMode::VerySilent, ""},
        // A language the installer does not know, or whose script it would have to guess.
        {"/LANG=nl", "unknown language 'nl' of /LANG: give one of en, zh-Hans, ru, es, pt-BR, de, ja, fr, pl, ko, "
                     "zh-Hant, tr, it",
         SetupMode::Interactive, ""},
        {"/VERYSILENT /LOG=z.log /LANG=zh", "unknown language 'zh' of /LANG: give one of en, zh-Hans, ru, es, pt-BR, de, "
                                            "ja, fr, pl, ko, zh-Hant, tr, it",
         SetupMode::VerySilent, "z.log"},
        {"/LANG", "the switch /LANG needs a value: /LANG=\"...\"", SetupMode::Interactive, ""},
    };
    // In the /GROUP= case, parsing goes on past the bad switch: /LOG=x.log after it is still
    // recorded. A refused /SILENT=1 does not change the mode.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetupSwitches switches;
        std::string error;
        // The quote case follows Windows splitting: \" inside quotes is a literal quote, so the
        // value ends with a quote, and the message says so.
        EXPECT_FALSE(ParseSetupSwitches(Words(c.line), switches, error));
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(switches.mode, c.mode);
        EXPECT_EQ(switches.logPath, c.log);
    }
}

// The refusal speaks the language /LANG asked for, wherever /LANG stands; the usage too.
TEST(SetupSwitches, RefusalsAndUsageInTheLanguageAsked) {
    // fr-CA is understood as fr; an unknown /LANG=xx leaves the refusal in English.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"/BOGUS /LANG=de", "unbekannter Schalter „/BOGUS“"},
        {"/lang=ja /DIR", "スイッチ /DIR には値が必要です: /DIR=\"...\""},
        {"/LANG=fr-CA elsewhere", "« elsewhere » n'est pas une option"},
        {"/BOGUS /LANG=xx", "unknown switch '/BOGUS'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SetupSwitches switches;
        SwitchError error;
        // This overload returns a structured SwitchError rather than text, so it can be worded in
        // any language afterwards.
        ASSERT_FALSE(ParseSetupSwitches(Words(c.line), switches, error));
        // switches.language is filled even though the parse failed, including from a /LANG after
        // the bad switch.
        EXPECT_EQ(SwitchErrorText(error, switches.language), c.reason);
    }
    const std::string usage = SetupUsageText("ru");
    // rfind with position 0 only checks whether the usage starts with this text.
    EXPECT_EQ(usage.rfind("setup.exe [/SILENT | /VERYSILENT] [/DIR=\"путь\"]", 0), 0u) << usage;
    // A tab separates each switch from its description in the usage text.
    EXPECT_NE(usage.find("/LANG=тег\tязык установки: en, zh-Hans, ru,"), std::string::npos) << usage;
    EXPECT_NE(SetupUsageText("en").find("/HELP, /?\tthis text\n"), std::string::npos);
}

// Every code a package manager may meet is described, once, and only success is 0.
TEST(SetupSwitches, EveryExitCodeHasOneMeaning) {
    // Each exit code must appear exactly once in ExitCodeMeanings.
    for (int code : {ExitCompleted, ExitDirectXTooOld, ExitExeUnreadable, ExitPayloadUnreadable, ExitAbandoned,
                     ExitBadCommandLine, ExitDriveInvalid, ExitDiskFull, ExitFileNotWritten, ExitCommandFailed,
                     ExitSetupFailed, ExitFolderUnsafe}) {
        int found = 0;
        for (size_t i = 0; i < ExitCodeMeaningCount; ++i) {
            if (ExitCodeMeanings[i].code != code) continue;
            ++found;
            // Only ExitCompleted has no winget response; every failure code must give one.
            EXPECT_EQ(ExitCodeMeanings[i].wingetResponse == nullptr, code == ExitCompleted) << code;
        }
        EXPECT_EQ(found, 1) << code;
    }
}

}  // namespace
