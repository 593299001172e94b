// Which folders of a cabinet set passes must decode together: a folder that goes on into the
// next cabinets is one group with its continuations (and with the folder a cabinet's continued
// entries name, however the list names it); the pieces of a large file tie their folders
// together; every other folder is a group of its own, numbered in the order of the lists.
#include <gtest/gtest.h>

#include <vector>

#include "cab/cab_format.h"
#include "cab/set_folders.h"

namespace {

constexpr uint16_t ToNext = cab::FolderContinuedToNext;
constexpr uint16_t FromPrevious = cab::FolderContinuedFromPrevious;
constexpr uint16_t Both = cab::FolderContinuedBoth;

// A record as a walk over the lists meets it, and the group its entry must land in.
struct Record {
    uint16_t cabinet;
    uint16_t folder;
    bool withPrevious;
    int group;
};

struct LayoutCase {
    const char* name;
    std::vector<Record> records;
    size_t groups;
};

const LayoutCase Cases[] = {
    // One cabinet: each folder its own group, in the order of first mention.
    {"folders_of_one_cabinet", {{0, 1, false, 0}, {0, 0, false, 1}, {0, 1, false, 0}, {0, 2, false, 2}}, 3},
    // Folders that lie wholly within their cabinets, as mksetup's small folders do.
    {"folders_within_cabinets",
     {{0, 0, false, 0}, {0, 1, false, 1}, {1, 0, false, 2}, {1, 1, false, 3}, {2, 0, false, 4}}, 5},
    // A folder cut inside its last entry: the cabinet's highest folder, its entry going on
    // (0xFFFE), the continuation in the next cabinet (0xFFFD) and what else that folder holds.
    {"folder_cut_in_its_last_entry",
     {{0, 0, false, 0}, {0, 1, false, 1}, {0, ToNext, false, 1}, {1, FromPrevious, false, 1}, {1, 0, false, 1},
      {1, 1, false, 2}},
     3},
    // One file over four cabinets: 0xFFFF in the middle ones joins them all.
    {"file_over_four_cabinets",
     {{0, ToNext, false, 0}, {1, Both, false, 0}, {2, Both, false, 0}, {3, FromPrevious, false, 0}, {3, 1, false, 1}},
     2},
    // The entry that crosses is alone in its folder, which no other record names: the highest
    // folder the cabinet's records do name is taken for the one that goes on, so the two go to
    // one pass (each still decoded once, only not side by side).
    {"crossing_entry_alone_in_its_folder",
     {{0, 0, false, 0}, {0, ToNext, false, 0}, {1, FromPrevious, false, 0}, {1, 1, false, 1}}, 2},
    // The pieces of a large file, each in a folder of its own, go to one pass; a later folder
    // is free again.
    {"pieces_of_a_large_file",
     {{0, 0, false, 0}, {0, 1, false, 1}, {0, 2, true, 1}, {0, 3, true, 1}, {0, 4, false, 2}}, 3},
    // A piece that begins in the cabinet after the one its predecessor crossed into.
    {"pieces_across_cabinets",
     {{0, 0, false, 0}, {0, ToNext, false, 0}, {1, FromPrevious, false, 0}, {1, 1, true, 0}, {1, 2, false, 1}}, 2},
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class SetFoldersLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SetFoldersLayouts, GroupsFollowTheLists) {
    cab::SetFolders folders;
    for (const Record& record : GetParam().records) folders.Note(record.cabinet, record.folder, record.withPrevious);
    folders.Finish();
    EXPECT_EQ(folders.Groups(), GetParam().groups);
    for (size_t i = 0; i < GetParam().records.size(); ++i) {
        const Record& record = GetParam().records[i];
        EXPECT_EQ(folders.GroupOf(record.cabinet, record.folder), record.group) << "record " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SetFoldersLayouts, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A folder that no record named belongs to no group: the list read by a pass is not the one
// counted (the file changed in between), and the pass must not guess.
TEST(SetFolders, FolderNoRecordNamedHasNoGroup) {
    cab::SetFolders folders;
    folders.Note(0, 0);
    folders.Note(1, 0);
    EXPECT_EQ(folders.GroupOf(0, 0), -1) << "asked before Finish";
    folders.Finish();
    EXPECT_EQ(folders.GroupOf(0, 1), -1);
    EXPECT_EQ(folders.GroupOf(2, 0), -1);
    EXPECT_EQ(folders.GroupOf(0, ToNext), -1);
    EXPECT_EQ(folders.GroupOf(1, 0), 1);
}

}  // namespace
