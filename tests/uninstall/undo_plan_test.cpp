// Planning an uninstall: the order of removals, each entry once, refused entries listed and left
// out, and the player's own folders and keys kept unless the player lets them go.
#include <gtest/gtest.h>

#include "uninstall/undo_plan.h"

#include <algorithm>
#include <iterator>

namespace {

ProtectedFolders Folders() {
    ProtectedFolders folders;
    folders.system = {"C:\\Windows"};
    folders.folders = {"C:\\Program Files", "C:\\Users\\player"};
    return folders;
}

// The entry a complete install of DemoLog records, and the reach it gives a verified log.
InstallRecord DemoRecord() {
    InstallRecord record;
    record.found = true;
    record.installFolder = "C:\\Games\\Zel";
    record.logPath = "C:\\Games\\Zel\\install.log";
    record.logDigest = "00ff";
    record.startMenuGroup = "C:\\Menu\\Zel";
    return record;
}

RemovalScope Scope(const InstallLogContents& log, LogTrust trust = LogTrust::Verified, InstallRecord record = DemoRecord()) {
    return ScopeOfInstall(log, record, trust, "C:\\Games\\Zel\\install.log", SplitFolders(Folders()));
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
    log.createdRegKeys = {"HKLM\\SOFTWARE\\Zel Games", "HKCU\\Software\\Zel Games"};
    return log;
}

std::vector<std::string> KeyTexts(const std::vector<RegistryPath>& keys) {
    std::vector<std::string> texts;
    for (const RegistryPath& key : keys) texts.push_back(KeyText(key));
    return texts;
}

TEST(UndoPlan, KeepsThePlayersDataUnlessAskedAndTakesEachEntryOnce) {
    UndoPlan keep = PlanUndo(DemoLog(), false, Folders(), Scope(DemoLog()));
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

    UndoPlan remove = PlanUndo(DemoLog(), true, Folders(), Scope(DemoLog()));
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
    log.createdRegKeys = {"HKLM\\SOFTWARE\\Zel"};
    UndoPlan plan = PlanUndo(log, true, Folders(), Scope(log));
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

// What removals leave empty goes only inside the install's reach or above it, where the rules
// allow it and the player's data is not: a folder beside the install folder and a key the
// install did not create stay.
TEST(UndoPlan, EmptyFoldersAndKeysGoOnlyWhereTheRulesAllow) {
    UndoPlan plan = PlanUndo(DemoLog(), false, Folders(), Scope(DemoLog()));
    EXPECT_TRUE(MayRemoveEmptyFolder(plan, "C:\\Games\\Zel", Folders()));
    EXPECT_TRUE(MayRemoveEmptyFolder(plan, "C:\\Menu\\Zel", Folders()));
    EXPECT_TRUE(MayRemoveEmptyFolder(plan, "C:\\Games", Folders()));  // above the install folder
    EXPECT_FALSE(MayRemoveEmptyFolder(plan, "C:\\Games\\Other", Folders()));
    EXPECT_FALSE(MayRemoveEmptyFolder(plan, "C:\\Other", Folders()));
    EXPECT_FALSE(MayRemoveEmptyFolder(plan, "C:\\Games\\Zel\\saves", Folders()));
    EXPECT_FALSE(MayRemoveEmptyFolder(plan, "C:\\Program Files", Folders()));
    EXPECT_FALSE(MayRemoveEmptyFolder(plan, "C:\\", Folders()));
    RegistryPath key;
    ASSERT_TRUE(SplitRegistryPath("HKLM\\SOFTWARE\\Zel Games", key));
    EXPECT_TRUE(MayRemoveEmptyKey(plan, key));
    ASSERT_TRUE(SplitRegistryPath("HKLM\\SOFTWARE\\Other Games", key));
    EXPECT_FALSE(MayRemoveEmptyKey(plan, key));
    ASSERT_TRUE(SplitRegistryPath("HKLM\\SOFTWARE", key));
    EXPECT_FALSE(MayRemoveEmptyKey(plan, key));
    ASSERT_TRUE(SplitRegistryPath("HKCU\\Software\\Zel Games\\Zel", key));
    EXPECT_FALSE(MayRemoveEmptyKey(plan, key));
    ASSERT_TRUE(SplitRegistryPath("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", key));
    EXPECT_FALSE(MayRemoveEmptyKey(plan, key));
}

// A log naming places outside the install, as a hostile package or a changed log would: none is
// planned, each is refused with the reason that stops it, whether the log is the verified one of
// a complete install or one without a digest. The folders are those a 32-bit uninstaller finds on
// 64-bit Windows.
TEST(UndoPlan, PlacesOutsideTheInstallAreRefusedWithTheirReason) {
    ProtectedFolders folders;
    folders.system = {"C:\\Windows", "C:\\Config.msi"};
    folders.folders = {"C:\\Program Files", "C:\\Program Files (x86)", "C:\\Users", "C:\\Users\\player",
                       "C:\\Users\\player\\Documents", "C:\\ProgramData"};
    const char* outside = "outside the folders of the install";
    const char* notCreated = "not a key the install created";
    const struct {
        std::string entry;
        std::string reason;
    } paths[] = {
        {"C:\\Program Files\\Other Vendor\\app.exe", outside},
        {"C:\\Program Files (x86)\\Other Vendor\\app.exe", outside},
        {"C:\\Users\\other\\Documents\\letter.txt", outside},
        {"C:\\Users\\other\\NTUSER.DAT", outside},
        {"C:\\Config.msi\\1a2b.rbs", PathVerdictText(PathVerdict::SystemFolder)},
        {"C:\\ProgramData\\X\\settings.ini", outside},
        {"C:\\victim\\keep.txt", outside},
        {"C:\\Games\\Zel.txt", outside},  // beside the install folder, a name that starts the same
    };
    const struct {
        std::string entry;
        std::string reason;
    } trees[] = {
        {"C:\\Program Files\\Other Vendor", outside},
        {"C:\\Program Files (x86)\\Other Vendor", outside},
        {"C:\\Users\\other", outside},
        {"C:\\Config.msi", PathVerdictText(PathVerdict::SystemFolder)},
        {"C:\\ProgramData\\X", outside},
        {"C:\\victim", outside},
        {"C:\\Program Files", PathVerdictText(PathVerdict::ProtectedFolder)},
    };
    const struct {
        std::string entry;
        std::string reason;
    } keys[] = {
        {"HKLM\\SOFTWARE\\Policies\\Microsoft\\Windows\\System", KeyVerdictText(KeyVerdict::PolicyKey)},
        {"HKCU\\Software\\Policies\\Zel", KeyVerdictText(KeyVerdict::PolicyKey)},
        {"HKLM\\SOFTWARE\\WOW6432Node\\Policies\\Zel", KeyVerdictText(KeyVerdict::PolicyKey)},
        {"HKLM\\SOFTWARE\\Classes\\exefile\\shell\\open\\command", KeyVerdictText(KeyVerdict::SystemClass)},
        {"HKCU\\Software\\Classes\\CLSID\\{00000000-0000-0000-0000-000000000001}", KeyVerdictText(KeyVerdict::SystemClass)},
        {"HKLM\\SOFTWARE\\WOW6432Node\\Classes\\Directory\\shell\\zel", KeyVerdictText(KeyVerdict::SystemClass)},
        {"HKLM\\BCD00000000\\Objects", KeyVerdictText(KeyVerdict::SystemKey)},
        {"HKLM\\SOFTWARE\\Publisher", notCreated},  // stood before the install made Publisher\Game
        {"HKLM\\SOFTWARE\\Other Vendor\\App", notCreated},
        {"HKCU\\Software\\Other Vendor", notCreated},
    };
    for (LogTrust trust : {LogTrust::Verified, LogTrust::Unrecorded}) {
        InstallLogContents log = DemoLog();
        log.createdRegKeys.push_back("HKLM\\SOFTWARE\\Publisher\\Game");
        for (const auto& path : paths) log.files.push_back(path.entry);
        for (const auto& tree : trees) log.uninstallDeltrees.push_back(tree.entry);
        for (const auto& key : keys) log.uninstallDelRegKeys.push_back(key.entry);
        // The values of the fenced keys go nowhere either.
        for (size_t i = 0; i < 7; ++i) log.regValues.push_back({keys[i].entry, "Debugger"});
        UndoPlan plan = PlanUndo(log, true, folders, ScopeOfInstall(log, DemoRecord(), trust, "C:\\Games\\Zel\\install.log",
                                                                    SplitFolders(folders)));
        auto reasonOf = [&](const std::string& entry) {
            std::string reasons;
            for (const RefusedEntry& refused : plan.refused) {
                if (refused.entry == entry) reasons += refused.reason + ";";
            }
            return reasons;
        };
        std::vector<std::string> planned = plan.files;
        planned.insert(planned.end(), plan.trees.begin(), plan.trees.end());
        for (const RegistryPath& key : plan.keys) planned.push_back(KeyText(key));
        for (const PlannedValue& value : plan.values) planned.push_back(KeyText(value.key));
        for (const auto& path : paths) EXPECT_EQ(reasonOf(path.entry), path.reason + ";") << path.entry;
        for (const auto& tree : trees) EXPECT_EQ(reasonOf(tree.entry), tree.reason + ";") << tree.entry;
        for (size_t i = 0; i < std::size(keys); ++i) {
            EXPECT_EQ(reasonOf(keys[i].entry), keys[i].reason + ";" + (i < 7 ? keys[i].reason + ";" : "")) << keys[i].entry;
        }
        for (const std::string& entry : planned) {
            EXPECT_EQ(entry.find("Other"), std::string::npos) << entry;
            EXPECT_EQ(entry.find("Publisher"), std::string::npos) << entry;
            EXPECT_EQ(entry.find("victim"), std::string::npos) << entry;
            EXPECT_EQ(entry.find("Config.msi"), std::string::npos) << entry;
        }
        EXPECT_NE(std::find(plan.files.begin(), plan.files.end(), "C:\\Games\\Zel\\game.exe"), plan.files.end());
    }
}

// The entry of the install decides whether the log is believed: it must record a digest for this
// very log (the path compared as Windows compares names) and the log's bytes must have it.
TEST(LogTrust, TheEntryMustRecordThisLogAndItsDigest) {
    InstallLogContents log;
    log.sha256 = "00FF";
    InstallRecord noEntry, noDigest = DemoRecord(), otherLog = DemoRecord(), changed = DemoRecord();
    noDigest.logDigest.clear();
    otherLog.logPath = "C:\\Games\\Other\\install.log";
    changed.logDigest = "00fe";
    InstallRecord renamed = DemoRecord();
    renamed.underLogsName = false;
    const struct {
        const char* name;
        InstallRecord record;
        std::string logPath;
        LogTrust trust;
    } cases[] = {
        {"the install's own", DemoRecord(), "C:\\Games\\Zel\\install.log", LogTrust::Verified},
        {"named in other case and form", DemoRecord(), "c:/games/ZEL/./install.log", LogTrust::Verified},
        {"no entry", noEntry, "C:\\Games\\Zel\\install.log", LogTrust::Unrecorded},
        {"an entry without digest", noDigest, "C:\\Games\\Zel\\install.log", LogTrust::Unrecorded},
        {"another install's entry", otherLog, "C:\\Games\\Zel\\install.log", LogTrust::OtherLog},
        {"a copy of the log elsewhere", DemoRecord(), "C:\\Temp\\install.log", LogTrust::OtherLog},
        {"changed bytes", changed, "C:\\Games\\Zel\\install.log", LogTrust::Changed},
        {"its entry under another name than the log's", renamed, "C:\\Games\\Zel\\install.log", LogTrust::Changed},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(CheckLogTrust(test.record, test.logPath, log), test.trust) << test.name;
        EXPECT_EQ(MayUninstall(test.trust), test.trust == LogTrust::Verified || test.trust == LogTrust::Unrecorded);
    }
    // Nothing is within reach of a log that is not believed.
    RemovalScope none = Scope(DemoLog(), LogTrust::Changed);
    EXPECT_TRUE(none.folders.empty() && none.files.empty() && none.keys.empty());
}

// A log without a digest (an older install, or one killed before its end) still plans its
// removals, confined to the install folder the entry records when the log lies in it, else to the
// log's own folder; of the keys only the Add/Remove entry; the values it lists pass the rules.
TEST(UndoPlan, ALogWithoutDigestIsConfinedToItsFolder) {
    InstallLogContents log = DemoLog();
    log.createdRegKeys.clear();  // an older log has no such lines
    InstallRecord old = DemoRecord();
    old.logDigest.clear();
    old.logPath.clear();
    old.startMenuGroup.clear();
    UndoPlan plan = PlanUndo(log, false, Folders(), Scope(log, LogTrust::Unrecorded, old));
    EXPECT_EQ(plan.files, std::vector<std::string>{"C:\\Games\\Zel\\game.exe"});
    EXPECT_EQ(plan.trees, std::vector<std::string>{"C:\\Games\\Zel"});
    EXPECT_EQ(KeyTexts(plan.keys),
              std::vector<std::string>{"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zel"});
    EXPECT_EQ(plan.values.size(), 1u);
    std::vector<std::string> refused;
    for (const RefusedEntry& entry : plan.refused) refused.push_back(entry.entry);
    EXPECT_EQ(refused, (std::vector<std::string>{"C:\\Menu\\Zel\\Play.lnk", "HKLM\\SOFTWARE\\Zel Games\\Zel"}));

    const struct {
        const char* name;
        std::string installFolder;
        bool entryFound;
        std::string logPath;
        std::vector<std::string> folders;
        size_t keys;  // the Add/Remove entry, or none
    } cases[] = {
        {"the log in the recorded folder", "C:\\Games", true, "C:\\Games\\Zel\\install.log", {"C:\\Games"}, 1},
        {"the log outside it", "C:\\Program Files\\Mozilla", true, "C:\\Games\\Zel\\install.log", {"C:\\Games\\Zel"}, 0},
        {"no entry", "", false, "C:\\Games\\Zel\\install.log", {"C:\\Games\\Zel"}, 0},
        {"a recorded drive root", "C:\\", true, "C:\\install.log", {}, 0},
        {"a recorded Program Files", "C:\\Program Files", true, "C:\\Program Files\\install.log", {}, 1},
        {"no entry, the log at a drive's root", "", false, "C:\\install.log", {}, 0},
        {"no entry, the log in a profile", "", false, "C:\\Users\\player\\install.log", {}, 0},
    };
    for (const auto& test : cases) {
        InstallRecord record;
        record.found = test.entryFound;
        record.installFolder = test.installFolder;
        RemovalScope scope = ScopeOfInstall(log, record, LogTrust::Unrecorded, test.logPath, SplitFolders(Folders()));
        std::vector<std::string> reach;
        for (const SplitPath& folder : scope.folders) reach.push_back(JoinPath(folder));
        EXPECT_EQ(reach, test.folders) << test.name;
        EXPECT_EQ(scope.keys.size(), test.keys) << test.name;
    }
}

}  // namespace
