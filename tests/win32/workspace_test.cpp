// Naming and removing the Workspace on the real file system.
#include <gtest/gtest.h>
#include <windows.h>

#include "driver/workspace.h"
#include "tests/common/test_files.h"
#include "tests/uninstall/uninstall_robot.h"
#include "text/wide.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(RemoveTree, RemovesNestedFolders) {
    std::string root = TestFilePath("tree");
    CreateDirectoryA(root.c_str(), nullptr);
    CreateDirectoryA((root + "\\a").c_str(), nullptr);
    CreateDirectoryA((root + "\\a\\b").c_str(), nullptr);
    WriteBytes(root + "\\a\\b\\f.txt", "x");
    WriteBytes(root + "\\g.txt", "y");
    EXPECT_TRUE(RemoveTree(root + "\\"));  // a trailing separator is accepted
    EXPECT_FALSE(Exists(root));
}

TEST(RemoveTree, LeavesAReadOnlyFileAndItsFolders) {
    std::string root = TestFilePath("readonly");
    CreateDirectoryA(root.c_str(), nullptr);
    CreateDirectoryA((root + "\\sub").c_str(), nullptr);
    WriteBytes(root + "\\sub\\locked.txt", "x");
    SetFileAttributesA((root + "\\sub\\locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteBytes(root + "\\other.txt", "y");
    EXPECT_FALSE(RemoveTree(root));
    EXPECT_TRUE(Exists(root + "\\sub\\locked.txt"));
    EXPECT_FALSE(Exists(root + "\\other.txt"));
    SetFileAttributesA((root + "\\sub\\locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(RemoveTree(root));
}

TEST(RemoveTree, RefusesShortAndMissingFolders) {
    EXPECT_FALSE(RemoveTree(""));
    EXPECT_FALSE(RemoveTree("C"));
    EXPECT_FALSE(RemoveTree(TestFilePath("missing")));
}

// The folder TMP names, with the Workspace made in it as another user would wish: the old
// predictable names taken by a folder and a file of theirs. The Workspace is a fresh folder of
// an unguessable name, another on each run, and what was planted is neither used nor touched.
// Where TMP names no folder, nothing takes its place: never the drive's root or the current
// folder.
TEST(MakeWorkspace, AFreshUnguessableFolderAndNothingPlantedIsUsed) {
    std::string tmp = TestFilePath("tmp");
    RemoveTree(tmp);
    CreateDirectoryA(tmp.c_str(), nullptr);
    CreateDirectoryA((tmp + "\\zelcfg0").c_str(), nullptr);
    WriteBytes(tmp + "\\zelcfg0\\install.xml", "planted");
    WriteBytes(tmp + "\\zelcfg1", "a file takes the name too");
    char saved[1024];
    DWORD savedLength = GetEnvironmentVariableA("TMP", saved, sizeof saved);

    const struct {
        std::string tmp;
        std::string parent;
    } cases[] = {
        {tmp + "\\", tmp + "\\"},
        {"\"" + tmp + "\"", tmp + "\\"},
        {tmp, tmp + "\\"},
    };
    std::vector<std::string> made;
    for (const auto& test : cases) {
        SetEnvironmentVariableA("TMP", test.tmp.c_str());
        std::string parent, workspace, tried;
        ASSERT_TRUE(WorkspaceParent(parent)) << test.tmp;
        EXPECT_EQ(parent, test.parent);
        ASSERT_TRUE(MakeWorkspace(parent, workspace, tried)) << test.tmp;
        EXPECT_EQ(workspace, tried);
        std::string name = workspace.substr(parent.size());
        EXPECT_EQ(name.size(), 6u + 32u) << name;
        EXPECT_EQ(name.rfind("zelcfg", 0), 0u) << name;
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 6), std::string::npos) << name;
        EXPECT_NE(GetFileAttributesA(workspace.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
        for (const std::string& earlier : made) EXPECT_NE(workspace, earlier);
        made.push_back(workspace);
    }
    EXPECT_EQ(ReadTestFile(tmp + "\\zelcfg0\\install.xml"), "planted");
    EXPECT_EQ(ReadTestFile(tmp + "\\zelcfg1"), "a file takes the name too");

    // A TMP that names no folder makes no Workspace (the run ends with its message), where the
    // drive's root or the current folder once stood in; without TMP the system's folder serves.
    SetEnvironmentVariableA("TMP", (tmp + "\\does-not-exist").c_str());
    std::string parent;
    EXPECT_FALSE(WorkspaceParent(parent)) << parent;
    SetEnvironmentVariableA("TMP", nullptr);
    ASSERT_TRUE(WorkspaceParent(parent));
    wchar_t system[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, system);
    EXPECT_EQ(parent, Narrow(system));

    SetEnvironmentVariableA("TMP", savedLength ? saved : nullptr);
    for (const std::string& workspace : made) EXPECT_TRUE(RemoveTree(workspace));
    RemoveTree(tmp);
}

// A folder in the Workspace may be a link another user made to a folder of theirs or of the
// system: removing the Workspace removes the link and nothing it points to. Wine shows a host's
// symbolic link to a folder as a reparse point, as Windows shows a junction (but cannot remove it).
TEST(RemoveTree, RemovesALinkAndNothingThroughIt) {
    // Names of this process alone (the host's commands run on after their start returns, so no
    // clean-up of an earlier run's may precede what this run makes).
    std::string root = TestFilePath("linked"), outside = TestFilePath("outside");
    CreateDirectoryA(root.c_str(), nullptr);
    CreateDirectoryA(outside.c_str(), nullptr);
    WriteBytes(outside + "\\keep.txt", "outside the tree");
    WriteBytes(root + "\\a.txt", "in the tree");
    // The host's ln may still be running when its start returns: its link is waited for.
    MakeHostLink(outside, root + "\\link");
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    for (int i = 0; i < 100 && attributes == INVALID_FILE_ATTRIBUTES; ++i) {
        attributes = GetFileAttributesA((root + "\\link").c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) Sleep(50);
    }
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        RemoveHostTree(root);
        RemoveHostTree(outside);
        GTEST_SKIP() << "no link that shows as one can be made here";
    }
    // Windows removes the link and then the folder; Wine cannot remove a host's link, which then
    // stays with the folder around it. Either way nothing behind it goes.
    RemoveTree(root);
    EXPECT_FALSE(Exists(root + "\\a.txt"));
    EXPECT_EQ(ReadTestFile(outside + "\\keep.txt"), "outside the tree");
    RemoveHostTree(root);
    for (int i = 0; i < 100 && Exists(root); ++i) Sleep(50);
    // The Workspace itself replaced by a link: the link goes, its target stays.
    MakeHostLink(outside, root);
    for (int i = 0; i < 100 && !Exists(root); ++i) Sleep(50);
    ASSERT_TRUE(Exists(root));
    RemoveTree(root);
    EXPECT_EQ(ReadTestFile(outside + "\\keep.txt"), "outside the tree");
    RemoveHostTree(root);
    RemoveHostTree(outside);
}

}  // namespace
