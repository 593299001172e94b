// Cabinet sets as mksetup writes them (`mksetup cab --slice-size`): every cabinet within the
// size asked for, the set read back whole by cabx and 7-Zip, and the layout every reader relies
// on: folders of several entries kept small enough to fit a cabinet, a folder cut only inside its
// last entry with data, continuations come first in a
// cabinet's list and the entry that goes on comes last, the cfg\ and files\ trees never share a
// folder. cabx extracts a set's folders side by side and keeps a folder that crosses cabinets,
// and the pieces of a large file, to one pass. A set too small for a folder's first block is
// refused with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "cab/cab_format.h"
#include "tests/common/test_files.h"
#include "tests/tools/tool_test_support.h"
#include "tools/cabx/cabinet_locator.h"
#include "tools/cabx/commands.h"
#include "tools/cabx/folder_scan.h"
#include "tools/cabx/md5.h"
#include "tools/mksetup/cabinet_files.h"
#include "tools/cabwriter/source_files.h"
#include "tools/mksetup/cabinet_listing.h"

namespace {

using cabwriter::CabinetEntry;
using tooltest::MemoryEntry;

struct SetCase {
    const char* name;
    uint64_t sliceBytes;
    uint64_t folderBytes;
    const char* method;
    std::vector<CabinetEntry> (*entries)();
    size_t leastCabinets;  // the set has at least this many
    bool sideBySide;       // its folders make more than one group for passes side by side
};

// One incompressible file over several cabinets: the middle ones hold nothing else.
std::vector<CabinetEntry> OneLargeFile() { return {MemoryEntry("files\\movie.bin", tooltest::RandomBytes(600000, 3))}; }

// Many files in small folders, which go into the cabinets whole.
std::vector<CabinetEntry> ManySmallFiles() {
    std::vector<CabinetEntry> entries;
    for (int i = 0; i < 60; ++i) {
        entries.push_back(MemoryEntry("files\\level" + std::to_string(100 + i) + ".dat",
                                      tooltest::RandomBytes(9000 + 97 * i, uint32_t(i)) + tooltest::RepetitiveBytes(4000)));
    }
    return entries;
}

// A folder cut inside its last entry with empty entries around it, and cfg\ beside files\.
std::vector<CabinetEntry> CutFolderWithEmptyEntries() {
    return {MemoryEntry("cfg\\props.xml", tooltest::RepetitiveBytes(3000)), MemoryEntry("files\\a.bin", tooltest::RandomBytes(30000, 8)),
            MemoryEntry("files\\b.empty", ""), MemoryEntry("files\\c.bin", tooltest::RandomBytes(400000, 9)),
            MemoryEntry("files\\d.empty", ""), MemoryEntry("files\\e.txt", tooltest::RepetitiveBytes(70000))};
}

std::vector<CabinetEntry> FitsInOne() { return {MemoryEntry("files\\small.txt", tooltest::RepetitiveBytes(5000))}; }

const SetCase Cases[] = {
    {"one_large_file", 150 * 1024, 0, "mszip", OneLargeFile, 4, false},
    {"many_small_files", 200 * 1024, 60 * 1024, "lzx:21", ManySmallFiles, 3, true},
    {"cut_folder_with_empty_entries", 128 * 1024, 0, "none", CutFolderWithEmptyEntries, 3, true},
    {"quantum_cut_folder", 128 * 1024, 0, "quantum:21", CutFolderWithEmptyEntries, 3, true},
    {"fits_in_one", 1 << 20, 0, "mszip", FitsInOne, 1, false},
    // Two stored records fill the first cabinet but for 4 bytes, too few for a piece of the third:
    // the second is split instead.
    {"split_the_last_whole_record", 66146, 0, "none", OneLargeFile, 4, false},
};

void PrintTo(const SetCase& c, std::ostream* out) { *out << c.name; }

class CabinetSet : public ::testing::TestWithParam<SetCase> {
protected:
    void SetUp() override {
        folder_ = TestFilePath("set");
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        entries_ = GetParam().entries();
        cabwriter::CabinetOptions options;
        std::string error;
        ASSERT_TRUE(cabwriter::ParseCompression(GetParam().method, options.compression, error)) << error;
        options.folderBytes = GetParam().folderBytes;
        ASSERT_TRUE(WriteCabinetFiles(entries_, options, folder_ + "/game.cab", GetParam().sliceBytes, error)) << error;
        for (size_t i = 0;; ++i) {
            // The names sort in order; a set of fewer than 100 has two digits.
            const std::string path = i == 0 ? folder_ + "/game.cab" : folder_ + "/game-" + (i < 10 ? "0" : "") + std::to_string(i) + ".cab";
            if (!std::filesystem::exists(path)) break;
            cabinets_.push_back(path);
        }
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Lines() const {
        std::map<std::string, std::string> sorted;
        for (const CabinetEntry& entry : entries_) sorted[entry.name] = Md5Hex(entry.contents.data(), entry.contents.size());
        std::string lines;
        for (const auto& [name, md5] : sorted) lines += md5 + "  " + name + "\n";
        return lines;
    }

    std::string folder_;
    std::vector<CabinetEntry> entries_;
    std::vector<std::string> cabinets_;
};

TEST_P(CabinetSet, EveryCabinetKeepsToTheSizeAndTheListOrder) {
    ASSERT_GE(cabinets_.size(), GetParam().leastCabinets);
    std::map<std::string, int> startsSeen;
    for (size_t c = 0; c < cabinets_.size(); ++c) {
        SCOPED_TRACE(cabinets_[c]);
        EXPECT_LE(std::filesystem::file_size(cabinets_[c]), GetParam().sliceBytes);
        std::FILE* file = std::fopen(cabinets_[c].c_str(), "rb");
        ASSERT_TRUE(file);
        CabinetListing listing;
        std::string error;
        EXPECT_TRUE(ListCabinet(file, 0, listing, error)) << error;
        std::fclose(file);
        // Continued entries first, the one that goes on last.
        for (size_t i = 0; i < listing.entries.size(); ++i) {
            const ListedEntry& entry = listing.entries[i];
            const bool fromPrevious = entry.folder == cab::FolderContinuedFromPrevious || entry.folder == cab::FolderContinuedBoth;
            const bool toNext = entry.folder == cab::FolderContinuedToNext || entry.folder == cab::FolderContinuedBoth;
            if (fromPrevious) {
                EXPECT_EQ(i, 0u) << entry.name;
                EXPECT_GT(c, 0u);
            } else {
                startsSeen[entry.name]++;
                EXPECT_LT(entry.folder == cab::FolderContinuedToNext ? 0 : entry.folder, listing.folders.size()) << entry.name;
            }
            if (toNext) {
                EXPECT_EQ(i + 1, listing.entries.size()) << entry.name;
                EXPECT_LT(c + 1, cabinets_.size());
            }
        }
        // cfg\ and files\ never share a folder.
        std::map<uint16_t, std::string> treeOfFolder;
        for (const ListedEntry& entry : listing.entries) {
            if (entry.folder >= cab::FolderSpecialFirst) continue;
            const std::string tree = entry.name.substr(0, entry.name.find('\\'));
            auto [at, added] = treeOfFolder.emplace(entry.folder, tree);
            EXPECT_EQ(at->second, tree) << entry.name;
        }
    }
    // Every entry begins in exactly one cabinet.
    EXPECT_EQ(startsSeen.size(), entries_.size());
    for (const auto& [name, count] : startsSeen) EXPECT_EQ(count, 1) << name;
}

TEST_P(CabinetSet, CabxReadsTheWholeSet) {
    if (!std::filesystem::exists(CABX_PATH)) GTEST_SKIP() << CABX_PATH << " is not built";
    tooltest::CommandResult run = tooltest::RunCommand(tooltest::Quote(CABX_PATH) + " test " + tooltest::Quote(cabinets_[0]) + " | sort -k 2");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Lines());
}

// Extracts the set with cabx's own passes, in this process, into `out`; true when it ended well.
bool CabxExtract(const std::string& first, const std::string& out) {
    std::filesystem::remove_all(out);
    CabxOptions extract;
    extract.command = CabxOptions::Extract;
    extract.file = first;
    extract.directory = out;
    return RunCommand(extract) == 0;
}

// The set's folders are shared out to passes side by side wherever it has several groups, and
// every entry comes out whole, the one that crosses cabinets included. Which pass takes which
// group changes from run to run; so does the order they finish in.
TEST_P(CabinetSet, CabxExtractsTheSetSideBySide) {
    CabinetLocation location;
    std::string error;
    ASSERT_TRUE(LocateCabinet(cabinets_[0], location, error)) << error;
    cab::SetFolders groups;
    ASSERT_TRUE(ScanSetFolders(location, groups));
    EXPECT_EQ(groups.Groups() > 1, GetParam().sideBySide) << groups.Groups() << " groups";
    const std::string out = folder_ + "/out";
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(CabxExtract(cabinets_[0], out));
        EXPECT_TRUE(tooltest::ReadTree(out) == tooltest::ExpectedTree(entries_));
    }
}

// Both peers follow the set from its first cabinet; cabextract only joins a folder across
// cabinets where the cabinet before ends with the first part of a split block.
TEST_P(CabinetSet, PeersReadTheWholeSet) {
    std::map<std::string, std::string> expected;
    for (const CabinetEntry& entry : entries_) expected[entry.name] = entry.contents;
    struct Peer {
        const char* program;
        const char* before;  // the command up to the output folder
    };
    const Peer peers[] = {{"7zz", "7zz x -y -bso0 -bsp0 -o"}, {"cabextract", "cabextract -q -d "}};
    bool ran = false;
    for (const Peer& peer : peers) {
        if (!tooltest::HaveProgram(peer.program)) continue;
        SCOPED_TRACE(peer.program);
        ran = true;
        EXPECT_EQ(tooltest::ExtractWithTool(peer.before, " " + tooltest::Quote(cabinets_[0])), expected);
    }
    if (!ran) GTEST_SKIP() << "neither 7zz nor cabextract is installed";
}

INSTANTIATE_TEST_SUITE_P(Layouts, CabinetSet, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

// A file larger than the piece size goes into the set as its pieces, from memory or from a
// source file read at each piece's offset; cabx tests it as one file, with its whole digest,
// and extracts it whole, beside the files around it.
TEST(CabinetSetPieces, CabxJoinsThePiecesOfALargeFile) {
    if (!std::filesystem::exists(CABX_PATH)) GTEST_SKIP() << CABX_PATH << " is not built";
    const std::string folder = TestFilePath("pieces");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/out");
    const std::string large = tooltest::RandomBytes(250000, 21), onDisk = tooltest::RandomBytes(210000, 22);
    WriteBytes(folder + "/source.bin", onDisk);
    CabinetEntry fromFile;
    std::string error;
    ASSERT_TRUE(cabwriter::EntryFromFile(folder + "/source.bin", "files\\b.bin", fromFile, error)) << error;
    std::vector<CabinetEntry> entries = {MemoryEntry("files\\a.bin", large), fromFile, MemoryEntry("files\\c.txt", "after")};
    ASSERT_TRUE(SplitLargeEntries(entries, 64 * 1024, error)) << error;
    ASSERT_EQ(entries.size(), 4u + 4 + 1);
    EXPECT_EQ(entries[1].name, "files\\a.bin|2|4");
    EXPECT_EQ(entries[7].name, "files\\b.bin|4|4");
    cabwriter::CabinetOptions options;
    ASSERT_TRUE(WriteCabinetFiles(entries, options, folder + "/game.cab", 128 * 1024, error)) << error;

    tooltest::CommandResult test = tooltest::RunCommand(tooltest::Quote(CABX_PATH) + " test " + tooltest::Quote(folder + "/game.cab"));
    EXPECT_EQ(test.exitCode, 0) << test.err;
    EXPECT_EQ(test.out, Md5Hex(large.data(), large.size()) + "  files\\a.bin\n" + Md5Hex(onDisk.data(), onDisk.size()) +
                            "  files\\b.bin\n" + Md5Hex("after", 5) + "  files\\c.txt\n");
    tooltest::CommandResult extract = tooltest::RunCommand(tooltest::Quote(CABX_PATH) + " extract -d " +
                                                           tooltest::Quote(folder + "/out") + " " + tooltest::Quote(folder + "/game.cab"));
    EXPECT_EQ(extract.exitCode, 0) << extract.err;
    EXPECT_TRUE(ReadTestFile(folder + "/out/files/a.bin") == large);
    EXPECT_TRUE(ReadTestFile(folder + "/out/files/b.bin") == onDisk);
    EXPECT_EQ(ReadTestFile(folder + "/out/files/c.txt"), "after");
    // Side by side, each file's pieces go to one pass, which appends them in order.
    CabinetLocation location;
    ASSERT_TRUE(LocateCabinet(folder + "/game.cab", location, error)) << error;
    cab::SetFolders groups;
    ASSERT_TRUE(ScanSetFolders(location, groups));
    EXPECT_GE(groups.Groups(), 2u);
    for (int run = 0; run < 5; ++run) {
        ASSERT_TRUE(CabxExtract(folder + "/game.cab", folder + "/out")) << "run " << run;
        EXPECT_TRUE(ReadTestFile(folder + "/out/files/a.bin") == large) << "run " << run;
        EXPECT_TRUE(ReadTestFile(folder + "/out/files/b.bin") == onDisk) << "run " << run;
    }

    std::vector<CabinetEntry> bad = {MemoryEntry("files\\x|1|2", "x")};
    EXPECT_FALSE(SplitLargeEntries(bad, 64 * 1024, error));
    EXPECT_NE(error.find("Windows file names have no '|'"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

// A slice that cannot hold a folder's first block is refused; nothing is left behind.
TEST(CabinetSetErrors, TooSmallASliceIsRefused) {
    const std::string folder = TestFilePath("small");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    cabwriter::CabinetOptions options;
    std::string error;
    ASSERT_TRUE(cabwriter::ParseCompression("none", options.compression, error));
    options.folderBytes = 0;
    const std::vector<CabinetEntry> twoInOneFolder = {MemoryEntry("files\\a.bin", tooltest::RandomBytes(50000, 1)),
                                                      MemoryEntry("files\\b.bin", tooltest::RandomBytes(50000, 2))};
    EXPECT_FALSE(WriteCabinetFiles(twoInOneFolder, options, folder + "/game.cab", 20 * 1024, error));
    EXPECT_NE(error.find("cannot hold the folder of 'files\\a.bin'"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
}

}  // namespace
