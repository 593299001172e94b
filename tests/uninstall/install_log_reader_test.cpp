// The install log reader against logs written with the installer's own line formatter: every
// field comes back decoded, a log cut at any byte is read as far as its whole lines go, and lines
// the installer never writes are ignored rather than believed.
#include <gtest/gtest.h>

#include "install/install_log_lines.h"
#include "tests/common/test_files.h"
#include "uninstall/install_log_reader.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A whole log as the installer writes it, with values that need every kind of escaping.
std::string FullLog() {
    return Lines({
        FormatLogLine(LogLine::Begin),
        FormatLogLine(LogLine::InstallName, "Zel & <Friends>  \"2\""),
        FormatLogLine(LogLine::UninstallDeltree, "C:\\Games\\Zel"),
        FormatLogLine(LogLine::UserDirectory, "C:\\Games\\Zel\\saves"),
        FormatLogLine(LogLine::UninstallDelRegKey, "HKLM\\SOFTWARE\\Zel"),
        FormatLogLine(LogLine::UserRegKey, "HKCU\\Software\\Zel"),
        FormatLogLine(LogLine::File, "C:\\Games\\Zel\\game.exe"),
        FormatLogLine(LogLine::File, "C:\\Games\\Zel\\it's  a\nname.lnk"),
        FormatLogLine(LogLine::RegistryBegin),
        FormatLogLine(LogLine::RegValueBegin),
        FormatLogLine(LogLine::RegKey, "HKCU\\Software\\Zel"),
        FormatLogLine(LogLine::RegName, ""),
        FormatLogLine(LogLine::RegValueEnd),
        FormatLogLine(LogLine::CreatedRegKey, "HKCU\\Software\\Zel"),
        FormatLogLine(LogLine::RegValueBegin),
        FormatLogLine(LogLine::RegKey, "HKLM\\SOFTWARE\\Zel"),
        FormatLogLine(LogLine::RegName, "Path"),
        FormatLogLine(LogLine::RegValueEnd),
        FormatLogLine(LogLine::RegistryEnd),
        FormatLogLine(LogLine::UninstallKey, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zel"),
        FormatLogLine(LogLine::ShortcutLink, "C:\\Menu\\Zel\\Play"),
        FormatLogLine(LogLine::ShortcutUrl, "C:\\Menu\\Zel\\Web"),
        FormatLogLine(LogLine::End),
    });
}

// The language the install spoke, for the uninstaller's questions; a log without the line (every
// English install, and every log of before) has none.
TEST(InstallLogReader, TheLanguageLine) {
    InstallLogContents log;
    ASSERT_TRUE(ReadInstallLog(Lines({FormatLogLine(LogLine::Begin), FormatLogLine(LogLine::InstallName, "Zel"),
                                      FormatLogLine(LogLine::Language, "ja"), FormatLogLine(LogLine::End)}),
                               log));
    EXPECT_EQ(log.language, "ja");
    EXPECT_EQ(log.ignoredLines, 0u);
    ASSERT_TRUE(ReadInstallLog(FullLog(), log));
    EXPECT_EQ(log.language, "");
}

TEST(InstallLogReader, ReadsBackEveryLineTheInstallerWrites) {
    InstallLogContents log;
    ASSERT_TRUE(ReadInstallLog(FullLog(), log));
    EXPECT_TRUE(log.complete);
    EXPECT_FALSE(log.cutShort);
    EXPECT_EQ(log.ignoredLines, 0u);
    EXPECT_EQ(log.installName, "Zel & <Friends>  \"2\"");
    EXPECT_EQ(log.uninstallDeltrees, std::vector<std::string>{"C:\\Games\\Zel"});
    EXPECT_EQ(log.userDirectories, std::vector<std::string>{"C:\\Games\\Zel\\saves"});
    EXPECT_EQ(log.uninstallDelRegKeys, (std::vector<std::string>{
                                           "HKLM\\SOFTWARE\\Zel",
                                           "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zel"}));
    EXPECT_EQ(log.userRegKeys, std::vector<std::string>{"HKCU\\Software\\Zel"});
    // A file named .lnk among the unpacked files stays an unpacked file: position decides.
    EXPECT_EQ(log.files, (std::vector<std::string>{"C:\\Games\\Zel\\game.exe", "C:\\Games\\Zel\\it's  a\nname.lnk"}));
    EXPECT_EQ(log.shortcuts, (std::vector<std::string>{"C:\\Menu\\Zel\\Play.lnk", "C:\\Menu\\Zel\\Web.url"}));
    ASSERT_EQ(log.regValues.size(), 2u);
    EXPECT_EQ(log.regValues[0].key, "HKCU\\Software\\Zel");
    EXPECT_EQ(log.regValues[0].name, "");
    EXPECT_EQ(log.regValues[1].key, "HKLM\\SOFTWARE\\Zel");
    EXPECT_EQ(log.regValues[1].name, "Path");
    EXPECT_EQ(log.createdRegKeys, std::vector<std::string>{"HKCU\\Software\\Zel"});
}

// A log cut at any byte (the installer killed while writing) gives what its whole lines say:
// never more than the full log, every entry equal to the full log's, the partial line ignored.
TEST(InstallLogReader, ALogCutAtAnyByteIsReadAsFarAsItsWholeLinesGo) {
    const std::string full = FullLog();
    InstallLogContents whole;
    ASSERT_TRUE(ReadInstallLog(full, whole));
    for (size_t cut = 0; cut < full.size(); ++cut) {
        InstallLogContents log;
        bool opened = ReadInstallLog(full.substr(0, cut), log);
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        EXPECT_EQ(opened, cut >= FormatLogLine(LogLine::Begin).size() + 2);
        EXPECT_FALSE(log.complete);
        EXPECT_EQ(log.ignoredLines, 0u);
        EXPECT_EQ(log.cutShort, cut > 0 && !(cut >= 2 && full.compare(cut - 2, 2, "\r\n") == 0));
        ASSERT_LE(log.files.size(), whole.files.size());
        for (size_t i = 0; i < log.files.size(); ++i) EXPECT_EQ(log.files[i], whole.files[i]);
        ASSERT_LE(log.regValues.size(), whole.regValues.size());
        for (size_t i = 0; i < log.regValues.size(); ++i) EXPECT_EQ(log.regValues[i].name, whole.regValues[i].name);
        ASSERT_LE(log.shortcuts.size(), whole.shortcuts.size());
        for (size_t i = 0; i < log.shortcuts.size(); ++i) EXPECT_EQ(log.shortcuts[i], whole.shortcuts[i]);
    }
}

TEST(InstallLogReader, ARegistryValueCountsOnceItsKeyAndNameAreBothThere) {
    const std::string begin = Lines({"<InstallLog>", "\t<Registry>"});
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        size_t values;
    } cases[] = {
        {"key only, cut before the name", {"\t\t<RegValue>", "\t\t\t<Key>HKCU\\Software\\A</Key>"}, 0},
        {"key and name, cut before the end", {"\t\t<RegValue>", "\t\t\t<Key>HKCU\\Software\\A</Key>", "\t\t\t<Name>N</Name>"}, 1},
        {"key and name outside a value group", {"\t\t\t<Key>HKCU\\Software\\A</Key>", "\t\t\t<Name>N</Name>"}, 0},
        {"a new group ends the one before",
         {"\t\t<RegValue>", "\t\t\t<Key>HKCU\\Software\\A</Key>", "\t\t\t<Name>N</Name>", "\t\t<RegValue>",
          "\t\t\t<Key>HKCU\\Software\\B</Key>", "\t\t\t<Name>M</Name>", "\t\t</RegValue>"}, 2},
    };
    for (const Case& test : cases) {
        InstallLogContents log;
        ASSERT_TRUE(ReadInstallLog(begin + Lines(test.lines), log)) << test.what;
        EXPECT_EQ(log.regValues.size(), test.values) << test.what;
    }
}

// Lines the installer never writes: other tabs, raw markup inside a value, a bare line feed as
// line end, text around a tag. Each is ignored and counted; the good lines around them count.
TEST(InstallLogReader, LinesTheInstallerNeverWritesAreIgnored) {
    const char* bad[] = {
        "<File>C:\\a</File>",               // no tab
        "\t\t<File>C:\\a</File>",           // two tabs
        "\t<File>C:\\a</File><File>C:\\b</File>",  // raw markup in the value
        "\t<File>C:\\a</File> ",            // text after the tag
        " \t<File>C:\\a</File>",            // text before it
        "\t<File>C:\\a",                    // no closing tag
        "\t<Unknown>x</Unknown>",
        "\t<InstallLog>",
    };
    std::string text = "<InstallLog>\r\n";
    for (const char* line : bad) text += std::string(line) + "\r\n";
    text += "\t<File>C:\\good</File>\n\t<File>C:\\bad-line-end</File>\r\n";  // LF only joins two lines
    text += "\t<File>C:\\good2</File>\r\n";
    InstallLogContents log;
    ASSERT_TRUE(ReadInstallLog(text, log));
    EXPECT_EQ(log.files, std::vector<std::string>{"C:\\good2"});
    EXPECT_EQ(log.ignoredLines, sizeof bad / sizeof bad[0] + 1);
}

TEST(InstallLogReader, TextWithoutTheOpeningLineIsNoLog) {
    InstallLogContents log;
    EXPECT_FALSE(ReadInstallLog("", log));
    EXPECT_FALSE(ReadInstallLog("\t<File>C:\\a</File>\r\n</InstallLog>\r\n", log));
    EXPECT_FALSE(ReadInstallLog("<InstallLog>", log));  // not a whole line
    std::string error;
    EXPECT_EQ(ReadInstallLogFile("no such file.log", log, error), LogFileStatus::Unreadable);
    EXPECT_NE(error.find("no such file.log"), std::string::npos);
    EXPECT_EQ(ReadInstallLogFile(WriteTestFile("other.log", "<Properties>\r\n"), log, error), LogFileStatus::NotALog);
}

// A line far longer than any path is read like any other and left to the removal rules.
TEST(InstallLogReader, AVeryLongLineIsReadWhole) {
    std::string longPath = "C:\\" + std::string(1 << 20, 'a');
    InstallLogContents log;
    ASSERT_TRUE(ReadInstallLog(Lines({"<InstallLog>", FormatLogLine(LogLine::File, longPath)}), log));
    ASSERT_EQ(log.files.size(), 1u);
    EXPECT_EQ(log.files[0], longPath);
}

}  // namespace
