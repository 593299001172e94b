// The rights of the folders the installer makes and meets, under Wine. Wine keeps no access list
// of its own for a file: it shows one made from the Unix mode (the owner, which is the user
// running the installer, and SYSTEM with full control; Everyone with what the mode gives
// others) and turns one that is set into that mode. So these tests read the descriptor each
// folder was made with in the run log (/LOG), check that Wine took it (no rights for others),
// and make a folder open to everyone with the mode Wine gives it (0777).
#include <aclapi.h>
#include <shlobj.h>

#include "safety/file_layer_win32.h"
#include "safety/folder_rights.h"
#include "safety/folder_security_win32.h"
#include "tests/e2e/wizard_fixture.h"

namespace {

// Gives everyone full control of path, as a folder made by a user under C:\ would have.
bool OpenToEveryone(const std::string& path) {
    SecurityAttributesHolder everyone("D:(A;OICI;FA;;;WD)");
    BOOL present = FALSE, defaulted = FALSE;
    PACL list = nullptr;
    if (!everyone.Valid() ||
        !GetSecurityDescriptorDacl(everyone.Attributes()->lpSecurityDescriptor, &present, &list, &defaulted)) {
        return false;
    }
    std::wstring wide(path.begin(), path.end());
    return SetNamedSecurityInfoW(&wide[0], SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, list,
                                 nullptr) == ERROR_SUCCESS;
}

// Everyone (WD) may write: what Wine shows for a folder whose Unix mode lets others write.
bool EveryoneMayWrite(const std::string& path) {
    const std::string text = ReadAccessListText(path);
    return text.find(";0x1301ff;;;WD)") != std::string::npos || text.find(";FA;;;WD)") != std::string::npos;
}

// The desktop folder when the system reaches it by another path: Wine makes it a Unix symbolic
// link to the home folder, which shows a final path on Z:. Empty when it is a plain folder here.
std::string DesktopReachedThroughALink() {
    char desktop[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop) != S_OK) return std::string();
    FileLayer& layer = SystemFileLayer();
    OpenedEntry opened = layer.Open(desktop, OpenPurpose::Look);
    if (opened.handle == NoFileHandle) return std::string();
    const std::string finalPath = layer.FinalPath(opened.handle);
    layer.Close(opened.handle);
    return finalPath.empty() || _stricmp(finalPath.c_str(), desktop) == 0 ? std::string() : desktop;
}

class FolderRights : public Wizard {
protected:
    std::string LogPath() const { return folder_ + "\\setup-run.log"; }
    std::string Games() const { return folder_ + "\\Games"; }
    std::string Game() const { return folder_ + "\\Games\\Zel"; }
};

// The install folder and the folder made above it are the administrators'; the saves folder and
// the folders of WritableFolders the players'; a name of WritableFolders that leaves the install
// folder makes nothing; what is made below them inherits.
TEST_F(FolderRights, FoldersMadeGetTheRightsOfTheirPlace) {
    TestPackage package;
    package.definesXml.insert(package.definesXml.find("</Defines>"),
                              "  <Define><Name>WritableFolders</Name><Value>mods;..\\outside</Value></Define>\n");
    package.installXml.insert(package.installXml.find("</InstallConfig>"),
                              "  <UserDirectory>%InstallPath%saves</UserDirectory>\n");
    package.files["saves\\slot\\default.sav"] = "save";
    InstallerRun& run = Build(package);
    ASSERT_TRUE(run.Start({}, "/VERYSILENT /LOG=\"" + LogPath() + "\""));
    EXPECT_EQ(run.ExitCode(), 0u);
    const std::string account = ReadTestFile(LogPath());
    const struct {
        std::string folder;
        std::string rights;
    } made[] = {
        {Games(), GameFolderRights},
        {Game(), GameFolderRights},
        {Game() + "\\saves", PlayerFolderRights},
        {Game() + "\\mods", PlayerFolderRights},
        {Game() + "\\data", "(rights inherited)"},
        {Game() + "\\saves\\slot", "(rights inherited)"},
    };
    for (const auto& folder : made) {
        EXPECT_NE(account.find("Folder made: " + folder.folder + " " + folder.rights + "\r\n"), std::string::npos)
            << folder.folder << "\n" << account;
    }
    EXPECT_FALSE(FileExists(Games() + "\\outside"));
    EXPECT_EQ(ReadTestFile(Game() + "\\data\\level.dat"), std::string(70000, 'L'));
    // Wine took the descriptor: others get nothing, where a folder it makes plainly lets them read.
    EXPECT_EQ(ReadAccessListText(Game()).find(";;;WD)"), std::string::npos) << ReadAccessListText(Game());
}

// An install folder that everyone may change: a silent run takes over an empty one (nothing in it
// can be another user's) and installs; one that holds something ends with 17 and installs nothing.
TEST_F(FolderRights, AnExistingFolderOthersMayChangeIsTakenOverOnlyWhenEmpty) {
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty" : "holding a planted file");
        InstallerRun& run = Build(TestPackage());
        ASSERT_TRUE(CreateDirectoryA(Games().c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(Game().c_str(), nullptr));
        if (!empty) WriteBytes(Game() + "\\version.dll", "planted");
        ASSERT_TRUE(OpenToEveryone(Game()));
        ASSERT_TRUE(EveryoneMayWrite(Game())) << ReadAccessListText(Game());
        ASSERT_TRUE(run.Start({}, "/VERYSILENT /LOG=\"" + LogPath() + "\""));
        const unsigned exitCode = run.ExitCode();  // waits for the end
        const std::string account = ReadTestFile(LogPath());
        EXPECT_NE(account.find("The install folder " + Game() + " may be changed by other users"), std::string::npos)
            << account;
        if (empty) {
            EXPECT_EQ(exitCode, 0u) << account;
            EXPECT_NE(account.find("The empty install folder was taken over"), std::string::npos) << account;
            EXPECT_FALSE(EveryoneMayWrite(Game())) << ReadAccessListText(Game());
            EXPECT_TRUE(FileExists(Game() + "\\data\\level.dat"));
        } else {
            EXPECT_EQ(exitCode, 17u) << account;
            EXPECT_NE(account.find("Exit code 17"), std::string::npos) << account;
            EXPECT_FALSE(FileExists(Game() + "\\data\\level.dat"));
            EXPECT_TRUE(EveryoneMayWrite(Game()));
        }
    }
}

// The wizard asks about such a folder whatever it holds: No goes back to Options and changes
// nothing, Yes takes it over and installs.
TEST_F(FolderRights, TheWizardAsksBeforeTakingAFolderOver) {
    InstallerRun& run = Build(TestPackage());
    ASSERT_TRUE(CreateDirectoryA(Games().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(Game().c_str(), nullptr));
    WriteBytes(Game() + "\\notes.txt", "the player's");
    ASSERT_TRUE(OpenToEveryone(Game()));
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Press(c::Welcome, "Next"));
    const std::string question =
        "Other users may change what the folder '" + Game() + "' holds. Make it the administrators'?";
    EXPECT_EQ(run.Answer("Unsafe Folder!", IDNO), question);
    ASSERT_TRUE(run.Wait(c::Options) != nullptr);
    EXPECT_TRUE(EveryoneMayWrite(Game()));
    Sleep(100);
    ASSERT_TRUE(run.Press(c::Options, "Next"));
    EXPECT_EQ(run.Answer("Unsafe Folder!", IDYES), question);
    FinishFromLicense(run, false);
    EXPECT_EQ(run.ExitCode(), 0u);
    EXPECT_FALSE(EveryoneMayWrite(Game())) << ReadAccessListText(Game());
    EXPECT_TRUE(FileExists(Game() + "\\data\\level.dat"));
    EXPECT_EQ(ReadTestFile(Game() + "\\notes.txt"), "the player's");
}

// A folder reached through a link (here: below Wine's desktop, a link to the home folder) is never
// used nor taken over: a silent run ends with 17 having written nothing there, the wizard says so
// and goes back to Options.
TEST_F(FolderRights, AFolderReachedThroughALinkIsNeverUsed) {
    const std::string desktop = DesktopReachedThroughALink();
    if (desktop.empty()) GTEST_SKIP() << "the desktop folder is no link in this prefix";
    const std::string target = desktop + "\\Zel " + FileNamePart(folder_);
    TestPackage package;
    const std::string path = "%Root%\\Games\\Zel\\";
    package.definesXml.replace(package.definesXml.find(path), path.size(), target + "\\");
    InstallerRun& run = Build(package);
    ASSERT_TRUE(run.Start({}, "/VERYSILENT /LOG=\"" + LogPath() + "\""));
    EXPECT_EQ(run.ExitCode(), 17u);
    const std::string account = ReadTestFile(LogPath());
    EXPECT_NE(account.find("The install folder " + target + " is a link or is reached through one"), std::string::npos)
        << account;
    EXPECT_FALSE(FileExists(target));

    InstallerRun& wizard = Build(package);
    ASSERT_TRUE(wizard.Start());
    ASSERT_TRUE(wizard.Press(c::Welcome, "Next"));
    EXPECT_EQ(wizard.Answer("Unsafe Folder!", IDOK),
              "The folder '" + target + "' is a link, or lies behind one. Please select a different path.");
    ASSERT_TRUE(wizard.Wait(c::Options) != nullptr);
    ASSERT_TRUE(wizard.Press(c::Options, "Cancel"));
    wizard.Answer(c::CancelQuestion, IDYES);
    ASSERT_TRUE(wizard.Press(c::Abort, "Exit"));
    EXPECT_EQ(wizard.ExitCode(), Abandoned);
    EXPECT_FALSE(FileExists(target));
}

}  // namespace
