// What a PreExec/PostExec command becomes before it is started: parameters whose variables
// cannot add or change words, and where a program named without a folder is looked for.
#include <gtest/gtest.h>

#include "config/command_words.h"
#include "config/define_table.h"
#include "config/external_command.h"

namespace {

// The words a program started with these parameters reads (its name is a stand-in).
std::vector<std::string> WordsReceived(const std::string& params) {
    std::vector<std::string> words = SplitCommandLine("game.exe " + params);
    words.erase(words.begin());
    return words;
}

TEST(CommandParameters, EachWordArrivesWholeAsWritten) {
    DefineTable defines;
    defines.Set("InstallPath", "C:\\Program Files\\Zel Game");
    defines.Set("PlainPath", "C:\\Games\\Zel\\");
    defines.Set("SpacedFolder", "C:\\Program Files\\Zel\\");
    defines.Set("InstallName", "Zel Demo");
    defines.Set("Version", "1.0");
    defines.Set("Quoted", "A\" /evil \"B");       // a value that would close a quote and add a switch
    defines.Set("Ampersand", "C:\\A&calc");        // cmd.exe would start a second command
    defines.Set("Empty", "");
    struct Case {
        const char* params;
        const char* passed;                        // the parameters as handed to the program
        std::vector<std::string> received;         // the words the program reads from them
    };
    const Case cases[] = {
        {"", "", {}},
        {"/q", "/q", {"/q"}},
        // The demo's command: a literal redirection stays one for cmd.exe, the folder is one word.
        {"/c echo %InstallName% %Version% installed> \"%InstallPath%\\postexec.txt\"",
         "/c echo \"Zel Demo\" 1.0 installed> \"C:\\Program Files\\Zel Game\\postexec.txt\"",
         {"/c", "echo", "Zel Demo", "1.0", "installed>", "C:\\Program Files\\Zel Game\\postexec.txt"}},
        {"%InstallPath%", "\"C:\\Program Files\\Zel Game\"", {"C:\\Program Files\\Zel Game"}},
        {"--dir=%InstallPath%\\save", "\"--dir=C:\\Program Files\\Zel Game\\save\"",
         {"--dir=C:\\Program Files\\Zel Game\\save"}},
        // Unquoted in the package, a folder with spaces is still one word.
        {"/path %InstallPath% /x", "/path \"C:\\Program Files\\Zel Game\" /x",
         {"/path", "C:\\Program Files\\Zel Game", "/x"}},
        // A trailing separator does not escape the closing quote.
        {"%PlainPath%", "C:\\Games\\Zel\\", {"C:\\Games\\Zel\\"}},
        {"%SpacedFolder%", "\"C:\\Program Files\\Zel\\\\\"", {"C:\\Program Files\\Zel\\"}},
        {"%Quoted%", "\"A\\\" /evil \\\"B\"", {"A\" /evil \"B"}},
        {"%Ampersand%", "\"C:\\A&calc\"", {"C:\\A&calc"}},
        {"%Empty% next", "\"\" next", {"", "next"}},
        // Words the package quoted keep their grouping.
        {"\"two words\" plain", "\"two words\" plain", {"two words", "plain"}},
        {"  spaced\tout  ", "spaced out", {"spaced", "out"}},
    };
    for (const Case& test : cases) {
        const std::string passed = CommandParameters(test.params, defines);
        EXPECT_EQ(passed, test.passed) << test.params;
        EXPECT_EQ(WordsReceived(passed), test.received) << test.params;
    }
}

TEST(BareProgramName, OnlyANameWithoutFolderOrDriveIsSearched) {
    const std::pair<const char*, bool> cases[] = {
        {"cmd.exe", true},
        {"setup", true},
        {"my game.exe", true},
        {"C:\\Windows\\System32\\cmd.exe", false},
        {"tools\\setup.exe", false},
        {"./setup.exe", false},
        {"C:setup.exe", false},               // relative to a drive's current folder
        {"\\\\server\\share\\setup.exe", false},
        {"https://zel.example/", false},
        {"", false},
    };
    for (const auto& [program, bare] : cases) EXPECT_EQ(IsBareProgramName(program), bare) << program;
}

TEST(BareProgramName, CandidatesInTheFoldersGivenInOrder) {
    struct Case {
        const char* program;
        std::vector<std::string> folders;
        std::vector<std::string> candidates;
    };
    const Case cases[] = {
        {"cmd.exe",
         {"C:\\Windows\\System32", "C:\\Windows", "D:\\Games\\Zel\\"},
         {"C:\\Windows\\System32\\cmd.exe", "C:\\Windows\\cmd.exe", "D:\\Games\\Zel\\cmd.exe"}},
        // A folder the system did not name (or a game folder not chosen yet) is skipped.
        {"notepad.exe", {"", "C:\\Windows", ""}, {"C:\\Windows\\notepad.exe"}},
        {"setup", {"C:\\Windows\\System32"}, {"C:\\Windows\\System32\\setup", "C:\\Windows\\System32\\setup.exe"}},
        {"cmd.exe", {}, {}},
    };
    for (const Case& test : cases) EXPECT_EQ(BareProgramCandidates(test.program, test.folders), test.candidates) << test.program;
}

}  // namespace
