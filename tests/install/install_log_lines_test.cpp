// Every install log line byte for byte: tabs, tags, fixed prefixes and encoded values.
#include <gtest/gtest.h>

#include "install/install_log_lines.h"

namespace {

// Each case pairs a line kind with a raw value and the exact expected text, so any change in tabs,
// tag names or encoding fails here.
TEST(InstallLogLines, EveryKind) {
    // Expected encodings: two spaces become a space and "&nbsp;", "\n" becomes "&cr;" and "\r"
    // becomes "&lf;". UninstallKey adds the "HKLM\" prefix under the UninstallDelRegKey tag.
    // Shortcut kinds are logged as File lines ending ".lnk" or ".url".
    const std::tuple<LogLine, std::string, std::string> cases[] = {
        {LogLine::Begin, "", "<InstallLog>"},
        {LogLine::InstallName, "Zel & Co", "\t<InstallName>Zel &amp; Co</InstallName>"},
        {LogLine::Language, "zh-Hant", "\t<Language>zh-Hant</Language>"},
        {LogLine::UninstallDeltree, "C:\\Games\\Zel", "\t<UninstallDeltree>C:\\Games\\Zel</UninstallDeltree>"},
        {LogLine::UserDirectory, "C:\\Save  Games", "\t<UserDirectory>C:\\Save &nbsp;Games</UserDirectory>"},
        {LogLine::UninstallDelRegKey, "HKLM\\Software\\Zel", "\t<UninstallDelRegKey>HKLM\\Software\\Zel</UninstallDelRegKey>"},
        {LogLine::UserRegKey, "HKCU\\Software\\Zel", "\t<UserRegKey>HKCU\\Software\\Zel</UserRegKey>"},
        {LogLine::File, "C:\\Games\\Zel\\a<b>.txt", "\t<File>C:\\Games\\Zel\\a&lt;b&gt;.txt</File>"},
        {LogLine::RegistryBegin, "", "\t<Registry>"},
        {LogLine::RegValueBegin, "", "\t\t<RegValue>"},
        {LogLine::RegKey, "HKLM\\Software\\\"Zel\"", "\t\t\t<Key>HKLM\\Software\\&quot;Zel&quot;</Key>"},
        {LogLine::RegName, "line\nbreak\r", "\t\t\t<Name>line&cr;break&lf;</Name>"},
        {LogLine::RegValueEnd, "", "\t\t</RegValue>"},
        {LogLine::RegistryEnd, "", "\t</Registry>"},
        {LogLine::UninstallKey, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zel's",
         "\t<UninstallDelRegKey>HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zel&apos;s</UninstallDelRegKey>"},
        {LogLine::ShortcutLink, "C:\\Menu\\Zel\\Play", "\t<File>C:\\Menu\\Zel\\Play.lnk</File>"},
        {LogLine::ShortcutUrl, "C:\\Menu\\Zel\\Web  Site", "\t<File>C:\\Menu\\Zel\\Web &nbsp;Site.url</File>"},
        {LogLine::CreatedRegKey, "HKLM\\Software\\Zel & Co", "\t<CreatedRegKey>HKLM\\Software\\Zel &amp; Co</CreatedRegKey>"},
        {LogLine::End, "", "</InstallLog>"},
    };
    // The expected line is streamed into the failure message, so a mismatch shows which case
    // failed.
    for (const auto& [kind, value, line] : cases) EXPECT_EQ(FormatLogLine(kind, value), line) << line;
}

// English writes no Language line, so that an English install's log is the one it always was.
TEST(InstallLogLines, OnlyALanguageOtherThanEnglishIsLogged) {
    EXPECT_FALSE(LogsLanguage("en"));
    // An empty language counts the same as English, so no Language line is written.
    EXPECT_FALSE(LogsLanguage(""));
    EXPECT_TRUE(LogsLanguage("de"));
    // A tag with a script subtag is logged.
    EXPECT_TRUE(LogsLanguage("zh-Hans"));
}

}  // namespace
