// The uninstaller's command line: Windows quoting rules, the switches, and the hand-off line the
// first process gives its copy read back to the same arguments.
#include <gtest/gtest.h>

#include "uninstall/command_line.h"

namespace {

// Each case pairs a raw line with the arguments Windows' quoting rules give. In a\\\"b three
// backslashes stand before a quote, an odd count, so they yield one backslash and a literal quote:
// a\"b. In "a\\" two yield one backslash and the quote closes: a\. The program name ends at its
// closing quote, so x starts a new argument, while "a b"c stays one.
TEST(UninstallCommandLine, SplitsAsTheWindowsRunTimeDoes) {
    struct Case {
        const char* line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"\"C:\\Games\\Zel\\uninstall.exe\" \"C:\\Games\\Zel\\install.log\"",
         {"C:\\Games\\Zel\\uninstall.exe", "C:\\Games\\Zel\\install.log"}},
        {"uninstall.exe /S", {"uninstall.exe", "/S"}},
        {"uninstall.exe  \t /s   log file.log", {"uninstall.exe", "/s", "log", "file.log"}},
        {"u.exe \"a b\"c", {"u.exe", "a bc"}},
        {"u.exe a\\\\\\\"b", {"u.exe", "a\\\"b"}},
        {"u.exe \"a\\\\\" b", {"u.exe", "a\\", "b"}},
        {"u.exe C:\\dir\\", {"u.exe", "C:\\dir\\"}},
        {"u.exe \"\"", {"u.exe", ""}},
        {"\"C:\\a b\\u.exe\"x y", {"C:\\a b\\u.exe", "x", "y"}},
    };
    // The raw line goes into the failure message so the failing case can be told apart.
    for (const Case& test : cases) EXPECT_EQ(SplitCommandLine(test.line), test.arguments) << test.line;
}

TEST(UninstallCommandLine, Switches) {
    UninstallArguments parsed;
    std::string error;
    // An empty list is valid and leaves the defaults: not silent, no log path.
    ASSERT_TRUE(ParseUninstallArguments({}, parsed, error));
    EXPECT_FALSE(parsed.silent);
    EXPECT_TRUE(parsed.logPath.empty());
    // The switch matches in lower case too, and a lone argument that is no switch becomes the log
    // path.
    ASSERT_TRUE(ParseUninstallArguments({"/s", "C:\\x.log"}, parsed, error));
    EXPECT_TRUE(parsed.silent);
    EXPECT_EQ(parsed.logPath, "C:\\x.log");
    EXPECT_FALSE(parsed.handedOff);
    // Each list must fail: an unknown switch, two log paths, /HANDOFF with too few values, a value
    // that is no number, or a zero as the first or third number.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"/Q"}, {"a.log", "b.log"}, {"/HANDOFF", "1", "2", "3"}, {"/HANDOFF", "x", "2", "3", "p"},
             {"/HANDOFF", "0", "2", "3", "p"}, {"/HANDOFF", "1", "2", "0", "p"}}) {
        EXPECT_FALSE(ParseUninstallArguments(bad, parsed, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(UninstallCommandLine, TheHandoffLineReadsBackToTheSameArguments) {
    UninstallArguments first;
    first.silent = true;
    // Spaces, embedded quotes and a trailing backslash together are the hardest case, since a
    // backslash ahead of a closing quote would escape it unless doubled.
    first.logPath = "C:\\My \"Games\"\\Zel\\";
    first.firstProcess = 0x1234;
    first.resultPipe = 88;
    first.copyFile = 92;
    first.firstProgram = "C:\\My Games\\Zel\\uninstall.exe";
    // The copy's path holds a space, so its program name must come back quoted and whole.
    std::vector<std::string> arguments = SplitCommandLine(HandoffCommandLine("C:\\Temp\\zel u.exe", first));
    ASSERT_FALSE(arguments.empty());
    EXPECT_EQ(arguments[0], "C:\\Temp\\zel u.exe");
    UninstallArguments copy;
    std::string error;
    ASSERT_TRUE(ParseUninstallArguments({arguments.begin() + 1, arguments.end()}, copy, error)) << error;
    EXPECT_TRUE(copy.silent);
    EXPECT_TRUE(copy.handedOff);
    EXPECT_EQ(copy.logPath, first.logPath);
    EXPECT_EQ(copy.firstProcess, first.firstProcess);
    EXPECT_EQ(copy.resultPipe, first.resultPipe);
    EXPECT_EQ(copy.copyFile, first.copyFile);
    EXPECT_EQ(copy.firstProgram, first.firstProgram);
}

}  // namespace
