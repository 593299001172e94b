// Hostile logs: a log names the drive's root, the Windows folder, paths with "..", a path too
// long, registry roots and other programs' keys, a line of a megabyte, and a folder tree holding
// links to a folder and a file outside it. The real uninstall.exe, run with /S, removes what the
// log may name and nothing else; with no install's entry behind the log, no key at all.
#include "install/install_log_lines.h"
#include "tests/e2e/wizard_fixture.h"
#include "tests/uninstall/uninstall_robot.h"

namespace {

constexpr DWORD LeftOver = 7;

std::string Line(LogLine kind, const std::string& value = std::string()) { return FormatLogLine(kind, value) + "\r\n"; }

// The installer's end-to-end fixture: a test folder of its own, removed when the test passed.
class HostileLog : public Wizard {};

TEST_F(HostileLog, RemovesNothingOutsideWhatItMay) {
    std::string bin = folder_ + "\\bin\\", outside = folder_ + "\\outside\\", tree = folder_ + "\\tree\\";
    if (!RemoveHostTree(folder_)) GTEST_SKIP() << "no links can be made or removed here";
    for (const std::string& folder : {folder_ + "\\", bin, outside, tree, tree + "sub\\", folder_ + "\\tmp\\"}) {
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    WriteBytes(bin + "uninstall.exe", ReadTestFile(TestBinFolder() + "uninstall.exe"));
    WriteBytes(outside + "keep.txt", "outside the tree");
    WriteBytes(outside + "keep2.txt", "a link in the tree points here");
    WriteBytes(tree + "sub\\a.txt", "in the tree");
    if (!MakeHostLink(outside, tree + "link") || !MakeHostLink(outside + "keep2.txt", tree + "filelink")) {
        GTEST_SKIP() << "no links can be made here";
    }
    const std::string otherEntry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other " + FileNamePart(folder_);
    const std::string ownKey = "Software\\ZelHostile\\" + FileNamePart(folder_);
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, otherEntry.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (ownKey + "\\Sub").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);

    std::string log = Line(LogLine::Begin) + Line(LogLine::InstallName, "Hostile");
    for (const std::string& deltree : {std::string("C:\\"), std::string("C:\\Windows"), std::string("C:\\Windows."),
                                       tree + "..\\outside", std::string("outside"), folder_.substr(0, 2) + "\\users",
                                       tree}) {
        log += Line(LogLine::UninstallDeltree, deltree);
    }
    for (const std::string& keyText : {std::string("HKLM\\SOFTWARE"), std::string("HKCU\\Software"),
                                       std::string("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"),
                                       std::string("HKLM\\SYSTEM\\CurrentControlSet"), "HKLM\\" + otherEntry,
                                       "HKCU\\" + ownKey}) {
        log += Line(LogLine::UninstallDelRegKey, keyText);
    }
    log += Line(LogLine::File, "C:\\Windows\\win.ini");
    log += Line(LogLine::File, outside + "sub\\..\\keep.txt");
    log += Line(LogLine::File, outside + std::string(300, 'x'));
    log += Line(LogLine::File, "C:\\" + std::string(100000, 'y'));
    log += std::string(1 << 20, '<') + "\r\n";
    log += Line(LogLine::End);
    // No install's entry vouches for this log: its removals reach only the folder that holds it,
    // here the one that holds the tree and the folder outside it, so that the rules and the walk
    // past links are what stop them.
    const std::string hostileLog = folder_ + "\\hostile.log";
    WriteBytes(hostileLog, log);

    RobotProcess first;
    ASSERT_TRUE(StartCommandLine("\"" + bin + "uninstall.exe\" /S \"" + hostileLog + "\"", {"TMP=" + folder_ + "\\tmp"},
                                 first));
    RobotProcess copy;
    bool haveCopy = FindChildProcess(first, copy, 20000);
    DWORD code = ~0u, copyCode = ~0u;
    ASSERT_TRUE(WaitForExit(first, 60000, code));
    if (haveCopy) {
        EXPECT_TRUE(WaitForExit(copy, 60000, copyCode));
    }
    // The links are left alone (listed), and so is what they point to.
    EXPECT_EQ(code, LeftOver);
    EXPECT_EQ(ReadTestFile(outside + "keep.txt"), "outside the tree");
    EXPECT_EQ(ReadTestFile(outside + "keep2.txt"), "a link in the tree points here");
    EXPECT_TRUE(FileExists(tree + "link"));
    EXPECT_FALSE(FileExists(tree + "sub"));
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_TRUE(FileExists(std::string(windows) + "\\win.ini"));
    EXPECT_TRUE(FileExists(std::string(windows) + "\\system32"));
    for (const char* kept : {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "SYSTEM\\CurrentControlSet", "SOFTWARE"}) {
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kept, 0, KEY_READ, &key), ERROR_SUCCESS) << kept;
        RegCloseKey(key);
    }
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, otherEntry.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // A key no entry says the install created stays.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, ownKey.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    SHDeleteKeyA(HKEY_CURRENT_USER, ownKey.c_str());
    // The uninstaller and its log are gone, and the copy it ran from TMP.
    EXPECT_FALSE(FileExists(bin + "uninstall.exe"));
    EXPECT_FALSE(FileExists(hostileLog));
    EXPECT_TRUE(WaitUntilNoCopyIn(folder_ + "\\tmp", 10000));
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, otherEntry.c_str());
    EXPECT_TRUE(RemoveHostTree(folder_));
}

// Each way /S can fail has its own exit code, and none of them removes anything, the program
// itself included.
TEST_F(HostileLog, FailurePathsEndWithTheirCodes) {
    std::string bin = folder_ + "\\bin\\";
    RemoveTree(folder_);
    for (const std::string& folder : {folder_ + "\\", bin, folder_ + "\\tmp\\"}) CreateDirectoryA(folder.c_str(), nullptr);
    WriteBytes(bin + "uninstall.exe", ReadTestFile(TestBinFolder() + "uninstall.exe"));
    WriteBytes(bin + "other.log", "<Properties>\r\n\t<File>" + bin + "uninstall.exe</File>\r\n");
    const struct {
        std::string arguments;
        DWORD code;
    } cases[] = {
        {"/S /Q", 2},                                     // not [/S] [LOG]
        {"/S one.log two.log", 2},
        {"/S \"" + bin + "missing.log\"", 3},             // no log
        {"/S", 3},                                        // no install.log beside the program
        {"/S \"" + bin + "other.log\"", 4},               // not an install log
    };
    for (const auto& test : cases) {
        RobotProcess first;
        ASSERT_TRUE(StartCommandLine("\"" + bin + "uninstall.exe\" " + test.arguments, {"TMP=" + folder_ + "\\tmp"}, first));
        DWORD code = ~0u;
        ASSERT_TRUE(WaitForExit(first, 60000, code)) << test.arguments;
        EXPECT_EQ(code, test.code) << test.arguments;
        EXPECT_TRUE(WaitUntilNoCopyIn(folder_ + "\\tmp", 10000)) << test.arguments;
        EXPECT_TRUE(FileExists(bin + "uninstall.exe")) << test.arguments;
        EXPECT_TRUE(FileExists(bin + "other.log")) << test.arguments;
    }
}

}  // namespace
