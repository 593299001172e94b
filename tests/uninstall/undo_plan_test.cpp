// Planning an uninstall: the order of removals, each entry once, refused entries listed and left
// out, and the player's own folders and keys kept unless the player lets them go.
#include <gtest/gtest.h>

#include "uninstall/undo_plan.h"

namespace {

ProtectedFolders Folders() {
    ProtectedFolders folders;
    folders.system = {"C:\\Windows"};
    folders.folders = {"C:\\Program Files", "C:\\Users\\player"};
    return folders;
}

InstallLogContents DemoLog() {
    InstallLogContents log;
    log.opened = true;
    log.installName = "Zel";
    log.uninstallDeltrees = {"C:\\Games\\Zel"};
    log.userDirectories = {"C:\\Games\\Zel\\saves"};
    log.uninstallDelRegKeys = {"HKLM\\SOFTWARE\\Zel Games\\Zel",
                               "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zel"};
    log.userRegKeys = {"HKCU\\Software\\Zel Games\\Zel"};
    log.files = {"C:\\Games\\Zel\\game.exe", "C:\\Games\\Zel\\saves\\default.sav", "c:\\games\\zel\\GAME.EXE"};
    log.shortcuts = {"C:\\Menu\\Zel\\Play.lnk"};
    log.regValues = {{"HKLM\\SOFTWARE\\Zel Games\\Zel", "Path"}, {"HKCU\\Software\\Zel Games\\Zel", "Settings"},
                     {"HKLM\\SOFTWARE\\Zel Games\\Zel", "Path"}};
    return log;
}

std::vector<std::string> KeyTexts(const std::vector<RegistryPath>& keys) {
    std::vector<std::string> texts;
    for (const RegistryPath& key : keys) texts.push_back(KeyText(key));
    return texts;
}

TEST(UndoPlan, KeepsThePlayersDataUnlessAskedAndTakesEachEntryOnce) {
    UndoPlan keep = PlanUndo(DemoLog(), false, Folders());
    EXPECT_TRUE(keep.hasUserData);
    EXPECT_EQ(keep.files, (std::vector<std::string>{"C:\\Games\\Zel\\game.exe", "C:\\Menu\\Zel\\Play.lnk"}));
    ASSERT_EQ(keep.values.size(), 1u);
    EXPECT_EQ(KeyText(keep.values[0].key), "HKLM\\SOFTWARE\\Zel Games\\Zel");
    EXPECT_EQ(keep.values[0].name, "Path");
    EXPECT_EQ(KeyTexts(keep.keys), (std::vector<std::string>{
                                       "HKLM\\SOFTWARE\\Zel Games\\Zel",
                                       "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zel"}));
    EXPECT_EQ(keep.trees, std::vector<std::string>{"C:\\Games\\Zel"});
    EXPECT_TRUE(IsKept(keep, "C:\\Games\\Zel\\saves\\slot1.sav"));
    EXPECT_FALSE(IsKept(keep, "C:\\Games\\Zel\\game.exe"));
    EXPECT_TRUE(keep.refused.empty());

    UndoPlan remove = PlanUndo(DemoLog(), true, Folders());
    EXPECT_EQ(remove.files.size(), 3u);  // the shipped save goes too
    EXPECT_EQ(remove.values.size(), 2u);
    EXPECT_EQ(KeyTexts(remove.keys).back(), "HKCU\\Software\\Zel Games\\Zel");
    EXPECT_EQ(remove.trees, (std::vector<std::string>{"C:\\Games\\Zel", "C:\\Games\\Zel\\saves"}));
    EXPECT_FALSE(IsKept(remove, "C:\\Games\\Zel\\saves\\slot1.sav"));
}

// A hostile log: every refused entry is listed with its reason and is in no list of removals;
// the entries around it are planned as usual.
TEST(UndoPlan, RefusedEntriesAreListedAndLeftOut) {
    InstallLogContents log;
    log.installName = "Zel";
    log.uninstallDeltrees = {"C:\\", "C:\\Windows", "C:\\Games\\Zel\\..\\..", "Games", "C:\\Games\\Zel"};
    log.uninstallDelRegKeys = {"HKLM\\SOFTWARE", "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other",
                               "HKLM\\SOFTWARE\\Zel"};
    log.files = {"C:\\Windows\\win.ini", "C:\\Games\\" + std::string(33000, 'x'), "C:\\Games\\Zel\\game.exe"};
    log.regValues = {{"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "SystemRoot"}};
    // Removing the player's data does not make a refused user folder removable.
    log.userDirectories = {"C:\\Users\\player"};
    UndoPlan plan = PlanUndo(log, true, Folders());
    EXPECT_EQ(plan.trees, std::vector<std::string>{"C:\\Games\\Zel"});
    EXPECT_EQ(KeyTexts(plan.keys), std::vector<std::string>{"HKLM\\SOFTWARE\\Zel"});
    EXPECT_EQ(plan.files, std::vector<std::string>{"C:\\Games\\Zel\\game.exe"});
    EXPECT_TRUE(plan.values.empty());
    std::vector<std::string> refused;
    for (const RefusedEntry& entry : plan.refused) {
        refused.push_back(entry.entry);
        EXPECT_FALSE(entry.reason.empty());
    }
    EXPECT_EQ(refused, (std::vector<std::string>{
                           "C:\\Windows\\win.ini", "C:\\Games\\" + std::string(33000, 'x'),
                           "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "HKLM\\SOFTWARE",
                           "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other", "C:\\",
                           "C:\\Windows", "C:\\Games\\Zel\\..\\..", "Games", "C:\\Users\\player"}));
}

// What removals leave empty goes only where the rules allow it and the player's data is not.
TEST(UndoPlan, EmptyFoldersAndKeysGoOnlyWhereTheRulesAllow) {
    UndoPlan plan = PlanUndo(DemoLog(), false, Folders());
    EXPECT_TRUE(MayRemoveEmptyFolder(plan, "C:\\Games", Folders()));
    EXPECT_FALSE(MayRemoveEmptyFolder(plan, "C:\\Games\\Zel\\saves", Folders()));
    EXPECT_FALSE(MayRemoveEmptyFolder(plan, "C:\\Program Files", Folders()));
    EXPECT_FALSE(MayRemoveEmptyFolder(plan, "C:\\", Folders()));
    RegistryPath key;
    ASSERT_TRUE(SplitRegistryPath("HKLM\\SOFTWARE\\Zel Games", key));
    EXPECT_TRUE(MayRemoveEmptyKey(plan, key));
    ASSERT_TRUE(SplitRegistryPath("HKLM\\SOFTWARE", key));
    EXPECT_FALSE(MayRemoveEmptyKey(plan, key));
    ASSERT_TRUE(SplitRegistryPath("HKCU\\Software\\Zel Games\\Zel", key));
    EXPECT_FALSE(MayRemoveEmptyKey(plan, key));
    ASSERT_TRUE(SplitRegistryPath("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", key));
    EXPECT_FALSE(MayRemoveEmptyKey(plan, key));
}

}  // namespace
