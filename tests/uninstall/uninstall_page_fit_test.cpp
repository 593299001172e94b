// The uninstaller's page in each of the installer's languages: the log of an install in that
// language makes the uninstaller speak it, and every text its page shows at the end fits its
// control.
#include "install/install_log_lines.h"
#include "lang/language_tags.h"
#include "tests/e2e/wizard_fixture.h"
#include "tests/uninstall/uninstall_robot.h"

namespace {

std::string Line(LogLine kind, const std::string& value = std::string()) { return FormatLogLine(kind, value) + "\r\n"; }

class UninstallPage : public Wizard {};

TEST_F(UninstallPage, TextsFitInEveryLanguage) {
    for (size_t i = 0; i < LanguageCount; ++i) {
        const std::string tag = Languages[i].tag;
        const std::string game = folder_ + "\\" + tag + "\\";
        for (const std::string& folder : {folder_ + "\\", game, folder_ + "\\tmp\\"}) CreateDirectoryA(folder.c_str(), nullptr);
        WriteBytes(game + "uninstall.exe", ReadTestFile(TestBinFolder() + "uninstall.exe"));
        WriteBytes(game + "game.dat", "the game");
        // A name of the demo's length that no install registers: the demo's own would meet the
        // Add/Remove entry an earlier install in this prefix left, which vouches for another log.
        std::string log = Line(LogLine::Begin) + Line(LogLine::InstallName, "Zel Page Test");
        if (LogsLanguage(tag)) log += Line(LogLine::Language, tag);
        log += Line(LogLine::File, game + "game.dat") + Line(LogLine::End);
        WriteBytes(game + "install.log", log);

        std::vector<ClippedText> clipped;
        std::string error;
        EXPECT_TRUE(UninstallMeasuringThePage("\"" + game + "uninstall.exe\" \"" + game + "install.log\"",
                                              folder_ + "\\tmp", 96, clipped, error))
            << tag << ": " << error;
        for (const ClippedText& text : clipped) ADD_FAILURE() << tag << ": " << DescribeClipped(text);
        EXPECT_FALSE(FileExists(game + "game.dat")) << tag;
    }
}

}  // namespace
