// The link-safe walks over a file system that has links (tests/safety/fake_file_layer.h): a file
// is made where the path says or not at all, nothing is ever written or deleted through a link,
// and the folders made get the rights their place asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "safety/folder_rights.h"
#include "safety/link_safe_walk.h"
#include "tests/safety/fake_file_layer.h"

namespace {

// C:\Windows\System32\kernel32.dll stands for what an attacker wants written or deleted;
// C:\Games is a folder any user may change (made by one).
void AddSystem(FakeFileLayer& layer) {
    // The system tree is added first and in this order, so the layer's counter gives generations 1
    // to 4 and kernel32.dll gets 4. The tests compare against that number.
    layer.Add("C:", EntryKind::Folder);
    layer.Add("C:\\Windows", EntryKind::Folder);
    layer.Add("C:\\Windows\\System32", EntryKind::Folder);
    layer.Add("C:\\Windows\\System32\\kernel32.dll", EntryKind::File);
    layer.Add("C:\\Games", EntryKind::Folder);
}

// Target has the same last name as the system file. A walk that followed a link at data or above
// would therefore name System32's kernel32.dll.
const char Target[] = "C:\\Games\\Demo\\data\\kernel32.dll";

// plant changes a fresh layer before the walk, and expected is the WalkResult that
// CreateFileReplacing must return.
struct PlantCase {
    const char* name;
    std::function<void(FakeFileLayer&)> plant;
    WalkResult expected;
};

// Every planted case runs twice, with and without final paths. After each run the system file
// keeps generation 4, none of the folders a followed link would make has appeared, and no handle
// is left once the chain is released.
TEST(LinkSafeWalk, WritesOnlyWhereThePathSaysOrNowhere) {
    const int systemGeneration = 4;  // kernel32.dll was the fourth node made
    const PlantCase cases[] = {
        {"nothing planted", [](FakeFileLayer&) {}, WalkResult::Reached},
        {"the file of an earlier install", [](FakeFileLayer& l) {
             l.Add("C:\\Games\\Demo", EntryKind::Folder);
             l.Add("C:\\Games\\Demo\\data", EntryKind::Folder);
             l.Add(Target, EntryKind::File);
         }, WalkResult::Reached},
        {"a link as the entry itself", [](FakeFileLayer& l) {
             l.Add("C:\\Games\\Demo", EntryKind::Folder);
             l.Add("C:\\Games\\Demo\\data", EntryKind::Folder);
             l.Add(Target, EntryKind::Link, "C:\\Windows\\System32\\kernel32.dll");
         }, WalkResult::Reached},  // the link goes, a new file takes its name
        {"a file with a second name elsewhere", [](FakeFileLayer& l) {
             l.Add("C:\\Games\\Demo", EntryKind::Folder);
             l.Add("C:\\Games\\Demo\\data", EntryKind::Folder);
             l.Add(Target, EntryKind::File, "", 2);
         }, WalkResult::Reached},  // that name is deleted, a new file made: the other stays as it was
        {"a junction one level up", [](FakeFileLayer& l) {
             l.Add("C:\\Games\\Demo", EntryKind::Folder);
             l.Add("C:\\Games\\Demo\\data", EntryKind::Link, "C:\\Windows\\System32");
         }, WalkResult::Link},
        {"a junction two levels up", [](FakeFileLayer& l) {
             l.Add("C:\\Games\\Demo", EntryKind::Link, "C:\\Windows\\System32");
         }, WalkResult::Link},
        {"a junction above the install folder", [](FakeFileLayer& l) {
             // Swap erases C:\Games and everything below it and puts a link to C:\Windows in its
             // place. Demo must then be added under C:\Windows, because C:\Games\Demo now resolves
             // there.
             l.Swap("C:\\Games", EntryKind::Link, "C:\\Windows");
             l.Add("C:\\Windows\\Demo", EntryKind::Folder);
         }, WalkResult::Link},
        {"a final path that differs in a middle component", [](FakeFileLayer& l) {
             l.Add("C:\\Games\\Demo", EntryKind::Folder);
             // Node keys are upper case, so the key is written that way. Demo stays a plain
             // folder, yet FinalPath reports it as System32, so only a comparison of final paths
             // can tell.
             l.nodes["C:\\GAMES\\DEMO"].finalPath = "C:\\WINDOWS\\SYSTEM32";
         }, WalkResult::Redirected},
        {"a file where a folder must be", [](FakeFileLayer& l) { l.Add("C:\\Games\\Demo", EntryKind::File); },
         WalkResult::NotAFolder},
        {"a folder where the file must be", [](FakeFileLayer& l) {
             l.Add("C:\\Games\\Demo", EntryKind::Folder);
             l.Add("C:\\Games\\Demo\\data", EntryKind::Folder);
             l.Add(Target, EntryKind::Folder);
         }, WalkResult::NotAFile},
    };
    // With knowsFinalPaths false, FinalPath returns an empty string for every handle.
    for (bool knowsFinalPaths : {true, false}) {
        for (const PlantCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (knowsFinalPaths ? "" : ", no final paths (Windows XP)"));
            // Without final paths a link the system does not show as one cannot be seen: that
            // system (XP) has no symbolic links.
            if (!knowsFinalPaths && c.expected == WalkResult::Redirected) continue;
            FakeFileLayer layer;
            layer.knowsFinalPaths = knowsFinalPaths;
            AddSystem(layer);
            c.plant(layer);
            FolderChain chain(layer);
            FileHandle file = NoFileHandle;
            // file is set only when the result is Reached, which the branch below checks in both
            // directions.
            EXPECT_EQ(CreateFileReplacing(chain, Target, file), c.expected);
            // Comparing the generation, not just presence, also catches a replacement: a file
            // deleted and made again at that path gets a higher number.
            EXPECT_EQ(layer.At("C:\\Windows\\System32\\kernel32.dll").generation, systemGeneration);
            // These three paths are where a walk through one of the planted links would have made
            // data or Demo.
            EXPECT_FALSE(layer.Has("C:\\Windows\\System32\\data"));
            EXPECT_FALSE(layer.Has("C:\\Windows\\System32\\Demo"));
            EXPECT_FALSE(layer.Has("C:\\Windows\\Demo\\data"));
            if (c.expected == WalkResult::Reached) {
                ASSERT_NE(file, NoFileHandle);
                const FakeNode& made = layer.At(Target);
                EXPECT_EQ(made.kind, EntryKind::File);
                // A hard-link count of 1 shows a new file was made in place. Writing into the
                // planted file with a second name would have kept a count of 2.
                EXPECT_EQ(made.hardLinks, 1u);
                layer.Close(file);
            } else {
                EXPECT_EQ(file, NoFileHandle);
            }
            // The chain keeps folders open between files, so the handle count can only reach zero
            // after Release.
            chain.Release();
            EXPECT_EQ(layer.OpenHandles(), 0u);
        }
    }
}

// Makes Target through a new chain: a plain file at its place, the system's file untouched.
void ExpectMadeInPlace(FakeFileLayer& layer) {
    // A new chain is made on each call, so no folder held by an earlier walk can be involved.
    FolderChain chain(layer);
    FileHandle file = NoFileHandle;
    EXPECT_EQ(CreateFileReplacing(chain, Target, file), WalkResult::Reached);
    EXPECT_EQ(layer.At(Target).kind, EntryKind::File);
    // 4 is the generation AddSystem gives the system file.
    EXPECT_EQ(layer.At("C:\\Windows\\System32\\kernel32.dll").generation, 4);
    layer.Close(file);
}

// beforeAccess runs before every open or create. Here it acts only when the file itself is about
// to be made, after every folder above it has been judged.
TEST(LinkSafeWalk, AFolderHeldCannotBeSwappedForALinkBetweenTheCheckAndTheUse) {
    FakeFileLayer layer;
    AddSystem(layer);
    // swapped stays true only if all three swaps succeed. The final check therefore shows that at
    // least one held folder refused.
    bool swapped = true;
    // The other user's moment: just before the file is made, every folder of its path has been
    // judged; the user tries to put a junction in place of each.
    layer.beforeAccess = [&](const std::string& path) {
        if (FileNamePart(path) != "kernel32.dll") return;
        for (const char* folder : {"C:\\Games\\Demo\\data", "C:\\Games\\Demo", "C:\\Games"}) {
            // The Swap call comes before the && so that every folder is tried even after one swap
            // has failed. Swap refuses while any open handle lies at or below the folder being
            // swapped.
            swapped = layer.Swap(folder, EntryKind::Link, "C:\\Windows\\System32") && swapped;
        }
    };
    ExpectMadeInPlace(layer);
    EXPECT_FALSE(swapped);
}

TEST(LinkSafeWalk, ALinkPutInTheEntrysPlaceAfterItsCheckIsReplacedNotFollowed) {
    FakeFileLayer layer;
    AddSystem(layer);
    layer.Add("C:\\Games\\Demo", EntryKind::Folder);
    layer.Add("C:\\Games\\Demo\\data", EntryKind::Folder);
    layer.Add(Target, EntryKind::File);
    // accesses counts the layer calls made for this name. At the second call the entry is turned
    // into a link, and the walk must then make a new file rather than reach System32 through it.
    int accesses = 0;
    // The entry is swapped for a link after the walk found it exists and before it opens it.
    layer.beforeAccess = [&](const std::string& path) {
        if (FileNamePart(path) == "kernel32.dll" && ++accesses == 2) {
            // This swap succeeds because nothing at or below the entry is open yet.
            EXPECT_TRUE(layer.Swap(path, EntryKind::Link, "C:\\Windows\\System32\\kernel32.dll"));
        }
    };
    ExpectMadeInPlace(layer);
}

TEST(LinkSafeWalk, FoldersMadeGetTheRightsOfTheirPlace) {
    FakeFileLayer layer;
    AddSystem(layer);
    // C:\Games\Demo already exists and lies outside the plan, so its rights stay nullptr, as
    // checked at the end.
    layer.Add("C:\\Games\\Demo", EntryKind::Folder);  // nothing made: this is not touched
    FolderRightsPlan plan;
    plan.gameFolder = "C:\\Program Files\\Zel\\Demo";
    // The lower-case mods entry checks that plan paths match regardless of case: Mods, made from a
    // path written as Mods, must still get PlayerFolderRights.
    plan.playerFolders = {"C:\\Program Files\\Zel\\Demo\\Saves", "c:\\program files\\zel\\demo\\mods"};
    FolderChain chain(layer);
    chain.plan = &plan;
    // The vector is cleared because a static keeps its contents if the test runs again in the same
    // process.
    static std::vector<std::string> told;  // the hook is a plain function
    told.clear();
    chain.folderMade = [](const std::string& folder, const char*) { told.push_back(folder); };
    // C:\Program Files does not exist after AddSystem, so these three files make every folder
    // listed below.
    for (const char* path : {"C:\\Program Files\\Zel\\Demo\\data\\a.pak", "C:\\Program Files\\Zel\\Demo\\Saves\\slot1\\s.sav",
                             "C:\\Program Files\\Zel\\Demo\\Mods\\readme.txt"}) {
        FileHandle file = NoFileHandle;
        ASSERT_EQ(CreateFileReplacing(chain, path, file), WalkResult::Reached) << path;
        layer.Close(file);
    }
    const struct {
        const char* folder;
        const char* rights;
    } expected[] = {
        {"C:\\Program Files", GameFolderRights},  // made above the game folder: the same rights
        {"C:\\Program Files\\Zel", GameFolderRights},
        {"C:\\Program Files\\Zel\\Demo", GameFolderRights},
        {"C:\\Program Files\\Zel\\Demo\\data", nullptr},  // inherited
        {"C:\\Program Files\\Zel\\Demo\\Saves", PlayerFolderRights},
        {"C:\\Program Files\\Zel\\Demo\\Saves\\slot1", nullptr},
        {"C:\\Program Files\\Zel\\Demo\\Mods", PlayerFolderRights},
    };
    for (const auto& folder : expected) {
        EXPECT_STREQ(layer.At(folder.folder).rights, folder.rights) << folder.folder;
    }
    // folderMade must be called once for each of the seven folders made, and never for folders
    // that already existed.
    EXPECT_EQ(told.size(), sizeof expected / sizeof expected[0]);
    EXPECT_STREQ(layer.At("C:\\Games\\Demo").rights, nullptr);
}

// holdOpens counts only opens made with HoldFolder. Folders the walk creates come back from
// MakeFolder with a handle of their own, so they are not counted.
TEST(LinkSafeWalk, FilesOfOneFolderOpenItsFoldersOnce) {
    FakeFileLayer layer;
    AddSystem(layer);
    FolderChain chain(layer);
    for (const char* path : {"C:\\Games\\Demo\\data\\a", "C:\\Games\\Demo\\data\\b", "C:\\Games\\Demo\\data\\c",
                             "C:\\Games\\Demo\\d"}) {
        FileHandle file = NoFileHandle;
        ASSERT_EQ(CreateFileReplacing(chain, path, file), WalkResult::Reached);
        layer.Close(file);
    }
    // C:\Games once; Demo and data are made (and held) by the walk, not opened again
    EXPECT_EQ(layer.holdOpens, 1);
}

TEST(LinkSafeWalk, AppendsOnlyToAPlainFileWithOneName) {
    const struct {
        const char* name;
        EntryKind kind;
        uint32_t hardLinks;
        WalkResult expected;
    } cases[] = {
        {"the earlier pieces' file", EntryKind::File, 1, WalkResult::Reached},
        {"a link in its place", EntryKind::Link, 1, WalkResult::Link},
        {"a second name of another file", EntryKind::File, 2, WalkResult::Link},
        {"a folder in its place", EntryKind::Folder, 1, WalkResult::NotAFile},
        {"gone", EntryKind::Missing, 1, WalkResult::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileLayer layer;
        AddSystem(layer);
        layer.Add("C:\\Games\\Demo", EntryKind::Folder);
        // The System32 target is passed for every kind, but only a Link node is followed by the
        // layer.
        if (c.kind != EntryKind::Missing) layer.Add("C:\\Games\\Demo\\big.pak", c.kind, "C:\\Windows\\System32\\kernel32.dll", c.hardLinks);
        FolderChain chain(layer);
        FileHandle file = NoFileHandle;
        EXPECT_EQ(OpenFileToAppend(chain, "C:\\Games\\Demo\\big.pak", file), c.expected);
        // A handle comes back exactly when the result is Reached.
        EXPECT_EQ(file != NoFileHandle, c.expected == WalkResult::Reached);
        if (file != NoFileHandle) layer.Close(file);
    }
}

// The game folder and every folder above it get GameFolderRights, player folders get
// PlayerFolderRights, and anything below either gets nullptr. Case and a trailing separator are
// ignored, and Demolition shows that matching stops only at a separator.
TEST(LinkSafeWalk, RightsOfNewFolders) {
    FolderRightsPlan plan;
    plan.gameFolder = "C:\\Games\\Demo";
    plan.playerFolders = {"C:\\Games\\Demo\\Saves"};
    const struct {
        const char* folder;
        const char* rights;
    } cases[] = {
        {"C:\\Games\\Demo", GameFolderRights},      {"c:\\games\\demo\\", GameFolderRights},
        {"C:\\Games", GameFolderRights},            {"C:\\Games\\Demo\\bin", nullptr},
        {"C:\\Games\\Demo\\Saves", PlayerFolderRights}, {"C:\\Games\\Demo\\Saves\\1", nullptr},
        {"C:\\Games\\Demolition", nullptr},         {"C:\\Other", nullptr},
    };
    for (const auto& c : cases) EXPECT_STREQ(RightsForNewFolder(plan, c.folder), c.rights) << c.folder;
    // A plan with no folders gives nullptr for any folder.
    EXPECT_STREQ(RightsForNewFolder(FolderRightsPlan(), "C:\\Games"), nullptr);
}

// The tree of an install, with a player's save kept and links planted inside and above.
struct RemovalRun {
    // removed, left and stays collect what the removal's callbacks report during a run.
    FakeFileLayer layer;
    std::vector<std::string> removed, left, stays;
    TreeRemoval removal;
    RemovalRun() {
        AddSystem(layer);
        layer.Add("C:\\Games\\Demo", EntryKind::Folder);
        layer.Add("C:\\Games\\Demo\\game.exe", EntryKind::File);
        layer.Add("C:\\Games\\Demo\\data", EntryKind::Folder);
        layer.Add("C:\\Games\\Demo\\data\\a.pak", EntryKind::File);
        // b.pak has a second name, yet it is still deleted through its handle like any file.
        layer.Add("C:\\Games\\Demo\\data\\b.pak", EntryKind::File, "", 2);
        removal.visit = [](const std::string&) { return TreeVisit::Enter; };
        // Deletes through the handle the walk opened and then closes it. The path is recorded only
        // when the delete succeeded; a missing handle counts as not removed.
        removal.removeFile = [this](const std::string& path, FileHandle file) {
            bool gone = file != NoFileHandle && layer.Delete(file);
            if (file != NoFileHandle) layer.Close(file);
            if (gone) removed.push_back(path);
            return gone;
        };
        // leave records each entry the walk would not touch. The cases below compare this list
        // exactly.
        removal.leave = [this](const std::string& path, WalkResult) { left.push_back(path); };
        removal.folderStays = [this](const std::string& folder, bool) { stays.push_back(folder); };
    }
};

TEST(LinkSafeWalk, ATreeIsRemovedWithoutEnteringALink) {
    const struct {
        const char* name;
        std::function<void(RemovalRun&)> plant;
        bool rootGone;
        std::vector<std::string> left;
    } cases[] = {
        {"a plain tree", [](RemovalRun&) {}, true, {}},
        {"a junction inside", [](RemovalRun& r) {
             r.layer.Add("C:\\Games\\Demo\\data\\sys", EntryKind::Link, "C:\\Windows\\System32");
         }, false, {"C:\\Games\\Demo\\data\\sys"}},
        {"a symbolic link to a file inside", [](RemovalRun& r) {
             r.layer.Add("C:\\Games\\Demo\\k.dll", EntryKind::Link, "C:\\Windows\\System32\\kernel32.dll");
         }, false, {"C:\\Games\\Demo\\k.dll"}},
        {"the root reached through a junction above it", [](RemovalRun& r) {
             // After this swap, C:\Games\Demo resolves to C:\Windows\Demo. Its x.dll must survive,
             // and the root itself is what the walk leaves.
             r.layer.Swap("C:\\Games", EntryKind::Link, "C:\\Windows");
             r.layer.Add("C:\\Windows\\Demo", EntryKind::Folder);
             r.layer.Add("C:\\Windows\\Demo\\x.dll", EntryKind::File);
         }, false, {"C:\\Games\\Demo"}},
        {"a folder the system places elsewhere", [](RemovalRun& r) {
             // The key is upper case because node keys are stored that way; data keeps its kind,
             // and only its reported final path changes.
             r.layer.nodes["C:\\GAMES\\DEMO\\DATA"].finalPath = "C:\\WINDOWS\\SYSTEM32";
         }, false, {"C:\\Games\\Demo\\data"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemovalRun run;
        c.plant(run);
        // The system nodes are noted after planting, and every one of them must still exist after
        // RemoveTree.
        std::vector<std::string> system;
        for (const auto& node : run.layer.nodes) {
            if (node.first.compare(0, 10, "C:\\WINDOWS") == 0) system.push_back(node.first);
        }
        FolderChain chain(run.layer);
        EXPECT_EQ(RemoveTree(chain, "C:\\Games\\Demo", run.removal), c.rootGone);
        EXPECT_EQ(run.left, c.left);
        for (const std::string& kept : system) EXPECT_TRUE(run.layer.nodes.count(kept)) << kept;
        if (c.rootGone) {
            EXPECT_FALSE(run.layer.Has("C:\\Games\\Demo"));
            EXPECT_TRUE(run.stays.empty());
        }
        chain.Release();
        EXPECT_EQ(run.layer.OpenHandles(), 0u);
    }
}

TEST(LinkSafeWalk, KeptEntriesKeepTheirFolders) {
    RemovalRun run;
    run.layer.Add("C:\\Games\\Demo\\Saves", EntryKind::Folder);
    run.layer.Add("C:\\Games\\Demo\\Saves\\slot1.sav", EntryKind::File);
    // Keep on Saves leaves it and its file in place. Demo then cannot be removed, so RemoveTree
    // returns false and folderStays reports Demo alone.
    run.removal.visit = [](const std::string& path) {
        return FileNamePart(path) == "Saves" ? TreeVisit::Keep : TreeVisit::Enter;
    };
    FolderChain chain(run.layer);
    EXPECT_FALSE(RemoveTree(chain, "C:\\Games\\Demo", run.removal));
    EXPECT_TRUE(run.layer.Has("C:\\Games\\Demo\\Saves\\slot1.sav"));
    EXPECT_FALSE(run.layer.Has("C:\\Games\\Demo\\data"));
    EXPECT_FALSE(run.layer.Has("C:\\Games\\Demo\\game.exe"));
    EXPECT_EQ(run.stays, std::vector<std::string>{"C:\\Games\\Demo"});
}

// OpenToRemove opens the link as itself, so its facts say Link. Delete then erases that one node,
// and the file it points to stays.
TEST(LinkSafeWalk, OpenedToRemoveALinkIsTheLinkItself) {
    FakeFileLayer layer;
    AddSystem(layer);
    layer.Add("C:\\Games\\Demo", EntryKind::Folder);
    layer.Add("C:\\Games\\Demo\\k.dll", EntryKind::Link, "C:\\Windows\\System32\\kernel32.dll");
    FolderChain chain(layer);
    FileHandle file = NoFileHandle;
    EntryFacts facts;
    ASSERT_EQ(OpenToRemove(chain, "C:\\Games\\Demo\\k.dll", file, facts), WalkResult::Reached);
    EXPECT_EQ(facts.kind, EntryKind::Link);
    EXPECT_TRUE(layer.Delete(file));
    layer.Close(file);
    EXPECT_FALSE(layer.Has("C:\\Games\\Demo\\k.dll"));
    EXPECT_TRUE(layer.Has("C:\\Windows\\System32\\kernel32.dll"));
}

}  // namespace
