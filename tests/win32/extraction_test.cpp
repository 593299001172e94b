// The extraction client on the real file system: which entries are taken, where they go, their
// bytes, times and attributes, the space the whole cabinet needs, and the names it refuses; the
// folders of a cabinet, and of a set of them in data files, decoded side by side, every chunk
// of them checked before it is decoded, and a damaged one named with nothing of it written.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>

#include "driver/cabinet_extractor.h"
#include "driver/extraction_state.h"
#include "driver/workspace.h"
#include "payload/sha256.h"
#include "payload/slice_table.h"
#include "tests/cab/cab_writer.h"
#include "tests/common/test_files.h"
#include "tests/tools/tool_test_support.h"
#include "tests/win32/test_sources.h"
#include "tools/mksetup/cabinet_files.h"

namespace {

using cabtest::Bytes;

Bytes Content(size_t size, uint8_t seed) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 31 + i / 256);
    return bytes;
}

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A cabinet file read from its first byte to its last.
const FileRange WholeFile;

// Extracts as the installer does, the cabinet held open and checked against the digests of its
// bytes as they are now.
bool Extract(const std::string& cabinet, const FileRange& range, const std::string& prefix,
             const std::string& destination) {
    PayloadSources sources = OpenTestSources(cabinet, range, {}, TestChunkTable(cabinet, range, {}));
    const bool ok = ::Extract(sources, prefix, destination);
    CloseSources(sources);
    return ok;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The read-only, hidden and system bits of a file. Wine reports every file with the archive bit,
// so that bit is left out of the comparisons.
DWORD KeptBits(const std::string& path) { return GetFileAttributesA(path.c_str()) & 0x07; }

class Extraction_ : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = TestFilePath("x");
        RemoveTree(root_);
        CreateDirectoryA(root_.c_str(), nullptr);
        destination_ = root_ + "\\dest\\";
        Extraction().ExtractedFiles.clear();
        Extraction().TotalPercent = 0;
        Extraction().FilePercent = 0;
    }
    void TearDown() override {
        if (!HasFailure()) RemoveTree(root_);
    }

    // Writes a stored cabinet of the entries; each entry's date, time and attributes may be set.
    std::string WriteCabinet(const cabtest::CabinetSpec& layout) {
        std::string path = root_ + "\\test.cab";
        WriteBytes(path, AsText(cabtest::BuildCabinet(layout)));
        return path;
    }

    std::string root_, destination_;
};

TEST_F(Extraction_, TakesTheEntriesUnderThePrefixWithTheirDetails) {
    Bytes a = Content(40000, 1), b = Content(5, 2), game = Content(70000, 3);
    cabtest::CabinetSpec layout = cabtest::StoredCabinet({{"cfg\\a.txt", a}, {"cfg\\sub\\deep\\b.bin", b}, {"files\\game.exe", game}});
    layout.files[0].attribs = 0x21;                 // read-only, archive
    layout.files[0].date = (45 << 9) | (3 << 5) | 14;  // 2025-03-14
    layout.files[0].time = (13 << 11) | (37 << 5) | 21;  // 13:37:42
    layout.files[1].attribs = 0x80;                 // no attribute that is kept
    std::string cabinet = WriteCabinet(layout);

    ASSERT_TRUE(Extract(cabinet, WholeFile, "cfg\\", destination_));
    EXPECT_EQ(ReadTestFile(destination_ + "a.txt"), AsText(a));
    EXPECT_EQ(ReadTestFile(destination_ + "sub\\deep\\b.bin"), AsText(b));
    EXPECT_FALSE(Exists(destination_ + "game.exe"));
    EXPECT_FALSE(Exists(destination_ + "files"));
    EXPECT_EQ(Extraction().ExtractedFiles, (std::vector<std::string>{destination_ + "a.txt", destination_ + "sub\\deep\\b.bin"}));
    EXPECT_EQ(CurrentEntry(), "sub\\deep\\b.bin");
    EXPECT_EQ(Extraction().TotalPercent, 100);
    EXPECT_EQ(Extraction().FilePercent, 100);
    // Every entry counts, the one outside the prefix included.
    EXPECT_EQ(Extraction().SpaceNeeded, 65536 + 32768 + 98304);

    EXPECT_EQ(GetFileAttributesA((destination_ + "a.txt").c_str()), DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(KeptBits(destination_ + "sub\\deep\\b.bin"), 0u);
    HANDLE file = CreateFileA((destination_ + "a.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME created, written, local;
    GetFileTime(file, &created, nullptr, &written);
    CloseHandle(file);
    WORD date = 0, time = 0;
    FileTimeToLocalFileTime(&written, &local);
    FileTimeToDosDateTime(&local, &date, &time);
    EXPECT_EQ(date, layout.files[0].date);
    EXPECT_EQ(time, layout.files[0].time);
    EXPECT_EQ(CompareFileTime(&created, &written), 0);
}

TEST_F(Extraction_, SpaceNeededRoundsEveryEntry) {
    const std::pair<uint32_t, int64_t> sizes[] = {{0, 32768}, {1, 32768}, {32767, 32768}, {32768, 65536}, {40000, 65536}};
    for (const auto& [size, space] : sizes) EXPECT_EQ(RoundedEntrySpace(size), space) << size;
    // Sizes of 2 GB and more still count right.
    EXPECT_EQ(RoundedEntrySpace(0xFFFFFFFFu), int64_t(0x100000000));

    cabtest::CabinetSpec layout = cabtest::StoredCabinet(
        {{"a", Content(0, 0)}, {"b", Content(1, 0)}, {"c", Content(32767, 0)}, {"d", Content(32768, 0)}, {"e", Content(40000, 0)}});
    ASSERT_TRUE(Extract(WriteCabinet(layout), WholeFile, "nothing-matches\\", destination_));
    EXPECT_EQ(Extraction().SpaceNeeded, 3 * 32768 + 2 * 65536);
    EXPECT_EQ(Extraction().TotalPercent, 0);
    EXPECT_TRUE(Extraction().ExtractedFiles.empty());
}

TEST_F(Extraction_, PrefixRules) {
    std::string cabinet = WriteCabinet(cabtest::StoredCabinet(
        {{"CFG\\upper.txt", Content(3, 1)}, {"cf", Content(3, 2)}, {"cfg\\lower.txt", Content(3, 3)}, {"top.txt", Content(3, 4)}}));
    ASSERT_TRUE(Extract(cabinet, WholeFile, "cfg\\", destination_));
    EXPECT_EQ(Extraction().ExtractedFiles, (std::vector<std::string>{destination_ + "lower.txt"}));

    Extraction().ExtractedFiles.clear();
    std::string everything = root_ + "\\all\\";
    ASSERT_TRUE(Extract(cabinet, WholeFile, "", everything));
    EXPECT_EQ(Extraction().ExtractedFiles.size(), 4u);
    EXPECT_TRUE(Exists(everything + "CFG\\upper.txt"));
    EXPECT_TRUE(Exists(everything + "top.txt"));
}

TEST_F(Extraction_, EmptyEntryIsCreatedWithItsDetails) {
    cabtest::CabinetSpec layout = cabtest::StoredCabinet({{"cfg\\empty.txt", Bytes()}});
    layout.files[0].attribs = 0x22;  // hidden, archive
    ASSERT_TRUE(Extract(WriteCabinet(layout), WholeFile, "cfg\\", destination_));
    EXPECT_EQ(ReadTestFile(destination_ + "empty.txt"), "");
    EXPECT_EQ(GetFileAttributesA((destination_ + "empty.txt").c_str()), DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(Extraction().FilePercent, 0);
}

// A read-only or hidden file where an entry goes is replaced, and ends with the entry's
// attributes alone.
TEST_F(Extraction_, ReplacesReadOnlyAndHiddenTargets) {
    const struct {
        DWORD before;
        uint16_t entry;
        DWORD after;
    } cases[] = {
        {FILE_ATTRIBUTE_READONLY, 0x01, FILE_ATTRIBUTE_READONLY},
        {FILE_ATTRIBUTE_READONLY, 0x20, 0},
        {FILE_ATTRIBUTE_HIDDEN, 0x20, 0},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, 0x21, FILE_ATTRIBUTE_READONLY},
    };
    for (const auto& c : cases) {
        CreateDirectoryA(destination_.c_str(), nullptr);
        WriteBytes(destination_ + "a.txt", "old contents");
        SetFileAttributesA((destination_ + "a.txt").c_str(), c.before);
        cabtest::CabinetSpec layout = cabtest::StoredCabinet({{"cfg\\a.txt", Content(10, 7)}});
        layout.files[0].attribs = c.entry;
        EXPECT_TRUE(Extract(WriteCabinet(layout), WholeFile, "cfg\\", destination_)) << c.before;
        EXPECT_EQ(ReadTestFile(destination_ + "a.txt"), AsText(Content(10, 7))) << c.before;
        EXPECT_EQ(KeptBits(destination_ + "a.txt"), c.after) << c.before << " " << c.entry;
        SetFileAttributesA((destination_ + "a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A name that would leave the destination is refused before anything of the cabinet is written.
TEST_F(Extraction_, RefusesNamesThatLeaveTheDestination) {
    const char* names[] = {"files\\..\\evil.txt", "files\\sub\\..\\..\\evil.txt", "files\\..", "files\\\\evil.txt",
                           "files\\/evil.txt", "files\\C:\\evil.txt", "files\\C:evil.txt"};
    for (const char* name : names) {
        Extraction().ExtractedFiles.clear();
        std::string cabinet = WriteCabinet(cabtest::StoredCabinet({{"files\\good.txt", Content(4, 1)}, {name, Content(4, 2)}}));
        EXPECT_FALSE(Extract(cabinet, WholeFile, "files\\", destination_)) << name;
        EXPECT_TRUE(Extraction().ExtractedFiles.empty()) << name;
        EXPECT_FALSE(Exists(root_ + "\\evil.txt")) << name;
        EXPECT_FALSE(Exists(destination_ + "good.txt")) << name;
    }
    EXPECT_TRUE(IsSafeRelativeName("a..b\\..c\\d..e"));
    EXPECT_FALSE(IsSafeRelativeName(""));
}

// Paths past the old limit of 260 characters are written in their long form; a path longer than
// any Windows takes is refused before anything is written.
TEST_F(Extraction_, WritesLongPathsAndRefusesPathsLongerThanWindowsTakes) {
    // An entry name holds at most 255 bytes, so the length comes from the destination.
    const std::string deep = "files\\" + std::string(120, 'a') + "\\" + std::string(120, 'b') + ".txt";
    const std::string longDestination = destination_ + std::string(200, 'd') + "\\";
    std::string cabinet = WriteCabinet(cabtest::StoredCabinet({{deep, Content(3, 1)}}));
    EXPECT_TRUE(Extract(cabinet, WholeFile, "files\\", longDestination));
    EXPECT_EQ(ReadTestFile(longDestination + deep.substr(6)), AsText(Content(3, 1)));
    std::string tooLong = destination_;
    while (tooLong.size() + deep.size() - 6 <= 32767 - 8) tooLong += std::string(200, 'n') + "\\";
    Extraction().ExtractedFiles.clear();
    EXPECT_FALSE(Extract(cabinet, WholeFile, "files\\", tooLong));
    EXPECT_TRUE(Extraction().ExtractedFiles.empty());
}

TEST_F(Extraction_, TargetThatCannotBeCreatedEndsTheExtraction) {
    CreateDirectoryA(destination_.c_str(), nullptr);
    CreateDirectoryA((destination_ + "b.txt").c_str(), nullptr);  // a folder where a file must go
    std::string cabinet = WriteCabinet(cabtest::StoredCabinet(
        {{"files\\a.txt", Content(3, 1)}, {"files\\b.txt", Content(3, 2)}, {"files\\c.txt", Content(3, 3)}}));
    EXPECT_FALSE(Extract(cabinet, WholeFile, "files\\", destination_));
    EXPECT_EQ(Extraction().ExtractedFiles, (std::vector<std::string>{destination_ + "a.txt"}));
    EXPECT_TRUE(Exists(destination_ + "a.txt"));
    EXPECT_FALSE(Exists(destination_ + "c.txt"));
}

// Entries of several folders, interleaved in the list, are decoded side by side where the
// machine has processors for it: every file comes out whole, and the list of files opened keeps
// the cabinet's order, also when a folder fails. The entries are large enough that a second
// pass starts before the first has left the first entry.
TEST_F(Extraction_, FoldersSideBySideKeepTheCabinetOrder) {
    // Folders 0, 1, 0, 2, 1, 2 for the game's files; folder 3 holds only what is left out.
    const std::vector<std::pair<std::string, uint16_t>> entries = {
        {"files\\a.txt", 0}, {"files\\b.txt", 1}, {"cfg\\x.txt", 0}, {"files\\c.txt", 0},
        {"files\\d.txt", 2}, {"files\\e.txt", 1}, {"files\\f.txt", 2}, {"cfg\\y.txt", 3}};
    cabtest::CabinetSpec layout;
    std::vector<Bytes> contents(4);
    std::vector<std::string> expected;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [name, folder] = entries[i];
        const Bytes bytes = Content(150000 + 700 * i, uint8_t(i));
        layout.files.push_back(cabtest::File(name, uint32_t(bytes.size()), uint32_t(contents[folder].size()), folder));
        contents[folder].insert(contents[folder].end(), bytes.begin(), bytes.end());
        if (name.rfind("files\\", 0) == 0) expected.push_back(destination_ + name.substr(6));
    }
    for (const Bytes& content : contents) layout.folders.push_back(cabtest::StoredFolder(content));

    ASSERT_TRUE(Extract(WriteCabinet(layout), WholeFile, "files\\", destination_));
    EXPECT_EQ(Extraction().ExtractedFiles, expected);
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [name, folder] = entries[i];
        if (name.rfind("files\\", 0) != 0) continue;
        EXPECT_EQ(ReadTestFile(destination_ + name.substr(6)), AsText(Content(150000 + 700 * i, uint8_t(i)))) << name;
    }
    EXPECT_EQ(Extraction().TotalPercent, 100);
    EXPECT_FALSE(Exists(destination_ + "x.txt"));

    // A damaged block inside d.txt: the extraction fails, and whatever was opened is listed in
    // the cabinet's order, d.txt among it.
    RemoveTree(destination_);
    Extraction().ExtractedFiles.clear();
    layout.folders[2].blocks[1].checksumXor = 1;
    EXPECT_FALSE(Extract(WriteCabinet(layout), WholeFile, "files\\", destination_));
    const std::vector<std::string>& opened = Extraction().ExtractedFiles;
    EXPECT_TRUE(std::is_sorted(opened.begin(), opened.end())) << ::testing::PrintToString(opened);
    EXPECT_NE(std::find(opened.begin(), opened.end(), destination_ + "d.txt"), opened.end());
    for (const std::string& file : opened) EXPECT_TRUE(Exists(file)) << file;
}

// The cabinet is read where it lies inside a larger file (the installer), by the counting pass
// and by passes side by side; reads stop at the range's end, so a range cut short fails the
// extraction instead of reading what follows it.
TEST_F(Extraction_, ReadsTheCabinetAsAByteRangeOfALargerFile) {
    cabtest::CabinetSpec layout;
    std::vector<Bytes> contents(3);
    for (uint16_t folder = 0; folder < 3; ++folder) {
        const Bytes bytes = Content(120000 + 1000 * folder, uint8_t(folder + 7));
        const std::string name = "files\\part" + std::to_string(folder) + ".bin";
        layout.files.push_back(cabtest::File(name, uint32_t(bytes.size()), 0, folder));
        contents[folder] = bytes;
    }
    for (const Bytes& content : contents) layout.folders.push_back(cabtest::StoredFolder(content));
    const std::string cabinet = AsText(cabtest::BuildCabinet(layout));
    const std::string before(70001, 'M'), after(5000, 'Z');
    const std::string file = root_ + "\\setup.exe";
    WriteBytes(file, before + cabinet + after);

    const FileRange range{int64_t(before.size()), int64_t(cabinet.size())};
    ASSERT_TRUE(Extract(file, range, "files\\", destination_));
    for (uint16_t folder = 0; folder < 3; ++folder) {
        EXPECT_EQ(ReadTestFile(destination_ + "part" + std::to_string(folder) + ".bin"), AsText(contents[folder])) << folder;
    }

    RemoveTree(destination_);
    const FileRange cut{range.offset, range.length - 100};
    EXPECT_FALSE(Extract(file, cut, "files\\", destination_));
}

// ---- Sets of cabinets in data files ---------------------------------------------------------

// A cabinet set as an installer's slices are laid out: the first cabinet, and data files beside
// it that the installer knows by name, size and SHA-256.
class SlicedSet : public Extraction_ {
protected:
    // Writes the entries as game.cab and data files of at most sliceBytes each, described in
    // slices_.
    void WriteSet(const std::vector<cabwriter::CabinetEntry>& entries, uint64_t sliceBytes, uint64_t folderBytes) {
        cabwriter::CabinetOptions options;
        std::string error;
        ASSERT_TRUE(cabwriter::ParseCompression("mszip", options.compression, error)) << error;
        options.folderBytes = folderBytes;
        ASSERT_TRUE(WriteCabinetFiles(entries, options, First(), sliceBytes, error)) << error;
        slices_.clear();
        for (size_t i = 1;; ++i) {
            Slice slice;
            slice.name = BaseName(SetFileName(First(), i, 2, ".cab"));
            const std::string bytes = ReadTestFile(root_ + "\\" + slice.name);
            if (bytes.empty()) break;
            slice.size = bytes.size();
            Sha256 hash;
            Sha256Begin(hash);
            Sha256Update(hash, bytes.data(), bytes.size());
            slice.sha256 = Sha256End(hash);
            slices_.push_back(slice);
        }
        table_ = TestChunkTable(First(), WholeFile, SlicePaths());
    }

    // Extracts the set checked against the digests it had when it was written.
    bool ExtractSet(const std::string& prefix = "files\\") {
        Extraction().ExtractedFiles.clear();
        PayloadSources sources = OpenTestSources(First(), WholeFile, SlicePaths(), table_);
        const bool ok = ::Extract(sources, prefix, destination_);
        CloseSources(sources);
        return ok;
    }

    std::vector<std::string> SlicePaths() const {
        std::vector<std::string> paths;
        for (size_t i = 0; i < slices_.size(); ++i) paths.push_back(SlicePath(i));
        return paths;
    }

    std::string First() const { return root_ + "\\game.cab"; }
    std::string SlicePath(size_t index) const { return root_ + "\\" + slices_[index].name; }

    std::vector<Slice> slices_;
    ChunkTable table_;
};

std::string MusicBytes() { return tooltest::RandomBytes(230000, 78); }

// Many files in small folders, a file of its own folder that crosses three data files, and a
// file in pieces (each a folder) that cross one: what passes share out, and what one pass must
// keep to itself.
std::vector<cabwriter::CabinetEntry> SetEntries() {
    std::vector<cabwriter::CabinetEntry> entries;
    entries.push_back(tooltest::MemoryEntry("cfg\\props.xml", tooltest::RepetitiveBytes(2000)));
    for (int i = 0; i < 40; ++i) {
        entries.push_back(tooltest::MemoryEntry("files\\level" + std::to_string(10 + i) + ".dat",
                                                tooltest::RandomBytes(9000 + 331 * i, uint32_t(i)) + tooltest::RepetitiveBytes(3000)));
    }
    entries.push_back(tooltest::MemoryEntry("files\\movie.bin", tooltest::RandomBytes(420000, 77)));
    std::vector<cabwriter::CabinetEntry> pieces = {tooltest::MemoryEntry("files\\music.ogg", MusicBytes())};
    std::string error;
    EXPECT_TRUE(SplitLargeEntries(pieces, 100000, error)) << error;
    EXPECT_EQ(pieces.size(), 3u);
    entries.insert(entries.end(), pieces.begin(), pieces.end());
    for (int i = 0; i < 10; ++i) {
        entries.push_back(tooltest::MemoryEntry("files\\zz\\tail" + std::to_string(i) + ".txt", tooltest::RepetitiveBytes(5000 + i)));
    }
    return entries;
}

// The set's folders are decoded side by side, run after run (which pass takes which folder, and
// which finishes first, changes from run to run; a fault of their sharing shows in some runs
// only): every file comes out whole, the files opened are listed in the set's order, and every
// data file is found intact.
TEST_F(SlicedSet, FoldersOfTheSetAreDecodedSideBySideRunAfterRun) {
    std::vector<cabwriter::CabinetEntry> entries = SetEntries();
    ASSERT_NO_FATAL_FAILURE(WriteSet(entries, 160 * 1024, 40 * 1024));
    ASSERT_GE(slices_.size(), 4u);
    std::vector<std::string> listed;
    for (const cabwriter::CabinetEntry& entry : entries) {
        const std::string name = entry.name.substr(0, entry.name.find('|'));
        if (name.rfind("files\\", 0) == 0 && (listed.empty() || listed.back() != destination_ + name.substr(6))) {
            listed.push_back(destination_ + name.substr(6));
        }
    }
    for (int run = 0; run < 25; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        RemoveTree(destination_);
        ASSERT_TRUE(ExtractSet());
        EXPECT_EQ(Extraction().DamagedFile, "");
        EXPECT_EQ(Extraction().ExtractedFiles, listed);
        EXPECT_EQ(Extraction().TotalPercent, 100);
        for (const cabwriter::CabinetEntry& entry : entries) {
            if (entry.name.rfind("files\\", 0) != 0 || entry.name.find('|') != std::string::npos) continue;
            ASSERT_TRUE(ReadTestFile(destination_ + entry.name.substr(6)) == entry.contents) << entry.name;
        }
        ASSERT_TRUE(ReadTestFile(destination_ + "music.ogg") == MusicBytes());
    }
}

// Reads a little-endian field of `size` bytes at `at`.
uint32_t Field(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    return value;
}

// Changes a byte in the data of a data file's last CFDATA record; with fixUp, its checksum is
// made 0 (not checked), so that only the chunk's digest can tell. Returns the offset of the
// first byte changed.
size_t DamageLastBlock(std::string& bytes, bool fixUp) {
    const size_t coffFiles = Field(bytes, 16, 4);
    const size_t folders = Field(bytes, 26, 2);
    size_t record = Field(bytes, coffFiles - 8 * folders, 4);  // the first folder's coffCabStart
    size_t last = record;
    while (record + 8 < bytes.size()) {
        last = record;
        record += 8 + Field(bytes, record + 4, 2);
    }
    const size_t changed = last + 8 + Field(bytes, last + 4, 2) / 2;
    bytes[changed] ^= 0x5A;
    if (!fixUp || Field(bytes, last, 4) == 0) return changed;
    bytes.replace(last, 4, 4, '\0');
    return last;
}

// The whole bytes of every file the set's files\ holds, by the path it is written to.
std::map<std::string, std::string> ExpectedFiles(const std::string& destination) {
    std::map<std::string, std::string> files;
    for (const cabwriter::CabinetEntry& entry : SetEntries()) {
        const std::string name = entry.name.substr(0, entry.name.find('|'));
        if (name.rfind("files\\", 0) == 0) files[destination + name.substr(6)] += entry.contents;
    }
    return files;
}

// A data file that is not the one the set was made with fails the extraction and is named with
// the chunk that differs, whichever pass reads it and whether or not the decoder itself would
// notice: a changed byte its block's checksum catches, one whose checksum was fixed up, a file
// cut short. Nothing of the damaged chunk is decoded: every file written holds the start of its
// entry's bytes and nothing else. A damaged data file of which no chunk is read (cfg\ lies in
// the first cabinet, and the lists the counting pass reads come before the damage) is not
// looked at.
TEST_F(SlicedSet, DamagedChunkIsNamedAndNothingOfItIsWritten) {
    struct Damage {
        const char* name;
        size_t (*apply)(std::string& bytes);  // the offset of the first byte changed or gone
    };
    const Damage damages[] = {
        {"checksum left", [](std::string& bytes) { return DamageLastBlock(bytes, false); }},
        {"checksum fixed up", [](std::string& bytes) { return DamageLastBlock(bytes, true); }},
        {"cut short", [](std::string& bytes) {
             bytes.resize(bytes.size() - 1000);
             return bytes.size();
         }},
    };
    for (const Damage& damage : damages) {
        for (size_t slice : {size_t(0), size_t(1)}) {
            SCOPED_TRACE(std::string(damage.name) + ", data file " + std::to_string(slice + 1));
            ASSERT_NO_FATAL_FAILURE(WriteSet(SetEntries(), 160 * 1024, 40 * 1024));
            std::string bytes = ReadTestFile(SlicePath(slice));
            const size_t changed = damage.apply(bytes);
            WriteBytes(SlicePath(slice), bytes);
            RemoveTree(destination_);
            EXPECT_FALSE(ExtractSet());
            EXPECT_EQ(Extraction().DamagedFile, SlicePath(slice));
            EXPECT_EQ(Extraction().DamagedChunk, changed / TestChunkBytes);
            EXPECT_EQ(Extraction().DamagedFirstByte, changed / TestChunkBytes * TestChunkBytes);
            EXPECT_EQ(Extraction().DamagedLastByte,
                      std::min<uint64_t>(Extraction().DamagedFirstByte + TestChunkBytes, slices_[slice].size) - 1);
            const std::map<std::string, std::string> expected = ExpectedFiles(destination_);
            for (const std::string& file : Extraction().ExtractedFiles) {
                ASSERT_TRUE(Exists(file)) << file;
                const std::string written = ReadTestFile(file);
                ASSERT_EQ(expected.count(file), 1u) << file;
                EXPECT_TRUE(written == expected.at(file).substr(0, written.size())) << file << ": bytes not its entry's";
            }

            Extraction().DamagedFile = "left from before";
            EXPECT_TRUE(ExtractSet("cfg\\"));
            EXPECT_EQ(Extraction().DamagedFile, "");
        }
    }
}

// The same file under the extraction's nose: a chunk is read and checked once per reader, so a
// file that was changed after the table was made fails also where the decoder's own checks pass
// (stored blocks without checksums), and the first chunk read names it.
TEST_F(Extraction_, CabinetChangedAfterItsDigestsFailsAtTheChunk) {
    Bytes game = Content(5 * TestChunkBytes, 9);
    cabtest::CabinetSpec layout = cabtest::StoredCabinet({{"files\\game.exe", game}});
    const std::string cabinet = WriteCabinet(layout);
    const ChunkTable table = TestChunkTable(cabinet, WholeFile, {});
    std::string bytes = ReadTestFile(cabinet);
    const size_t changed = bytes.size() - TestChunkBytes - 10;  // inside game.exe's stored bytes
    bytes[changed] ^= 1;
    WriteBytes(cabinet, bytes);
    PayloadSources sources = OpenTestSources(cabinet, WholeFile, {}, table);
    EXPECT_FALSE(::Extract(sources, "files\\", destination_));
    CloseSources(sources);
    EXPECT_EQ(Extraction().DamagedFile, cabinet);
    EXPECT_EQ(Extraction().DamagedChunk, changed / TestChunkBytes);
    const std::string written = ReadTestFile(destination_ + "game.exe");
    EXPECT_LE(written.size(), changed / TestChunkBytes * TestChunkBytes);
    EXPECT_TRUE(written == AsText(game).substr(0, written.size()));
}

TEST_F(Extraction_, CabinetWithoutFolderIsLookedForInTheCurrentFolder) {
    std::string cabinet = WriteCabinet(cabtest::StoredCabinet({{"cfg\\a.txt", Content(3, 1)}}));
    char saved[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, saved);
    SetCurrentDirectoryA(root_.c_str());
    bool ok = Extract("test.cab", WholeFile, "cfg\\", destination_);
    SetCurrentDirectoryA(saved);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Exists(destination_ + "a.txt"));
    EXPECT_FALSE(Extract(cabinet + ".missing", WholeFile, "cfg\\", destination_));
}

}  // namespace
