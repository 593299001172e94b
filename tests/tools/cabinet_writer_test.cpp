// The cabinet writer's own rules: byte-identical output for the same entries and for any number
// of threads, folders closed at the folder size, compression levels, the refusals
// (names, sizes, counts, unreadable or changing source files), DOS stamps and attributes taken
// from files on disk, the name order and the command-line compression names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "cab/cab_format.h"
#include "payload/sha256.h"
#include "tests/cab/memory_client.h"
#include "tests/common/test_files.h"
#include "tests/tools/tool_test_support.h"
#include "tools/cabwriter/source_files.h"
#include "tools/mksetup/cabinet_files.h"
#include "tools/mksetup/cabinet_listing.h"

namespace {

using cabwriter::CabinetEntry;
using cabwriter::CabinetOptions;
using tooltest::MemoryEntry;

std::vector<CabinetEntry> SomeEntries() {
    return {MemoryEntry("a.txt", tooltest::RepetitiveBytes(70000)), MemoryEntry("b\\c.bin", tooltest::RandomBytes(5000, 3))};
}

uint16_t SetIdOf(const std::string& cabinet) {
    return cab::ReadU16(reinterpret_cast<const uint8_t*>(cabinet.data()) + cab::HeaderOffsetSetId);
}

TEST(CabinetWriter, SameEntriesGiveIdenticalBytes) {
    for (uint16_t method : {cab::MethodStored, cab::MethodMszip}) {
        CabinetOptions options;
        options.compression.method = method;
        std::string first = ReadTestFile(tooltest::WriteTestCabinet(SomeEntries(), options, "first.cab"));
        std::string second = ReadTestFile(tooltest::WriteTestCabinet(SomeEntries(), options, "second.cab"));
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == second) << "method " << method;

        // The setID follows the contents: one changed byte gives another one.
        std::vector<CabinetEntry> changed = SomeEntries();
        changed[1].contents[100] ^= 1;
        std::string third = ReadTestFile(tooltest::WriteTestCabinet(changed, options, "third.cab"));
        EXPECT_NE(SetIdOf(first), SetIdOf(third));
    }
}

// The project's decoder gives every entry back from the cabinet's bytes.
void ExpectDecodesTo(const std::string& cabinet, const std::vector<CabinetEntry>& entries, const std::string& label) {
    cabtest::ResetDisk();
    cabtest::ResetSession();
    cabtest::PutFile("decoded.cab", std::vector<uint8_t>(cabinet.begin(), cabinet.end()));
    cabtest::CopyResult copy = cabtest::CopyOne("decoded.cab");
    ASSERT_EQ(copy.result, 1) << label;
    ASSERT_EQ(copy.session.entries.size(), entries.size()) << label;
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(std::string(copy.session.entries[i].data.begin(), copy.session.entries[i].data.end()) ==
                    entries[i].contents)
            << label << ": " << entries[i].name;
    }
}

// The cabinet one thread writes, after checking that each of the thread counts writes the same.
std::string SameForEveryThreadCount(const std::vector<CabinetEntry>& entries, CabinetOptions options,
                                    std::initializer_list<unsigned> threadCounts) {
    options.threads = 1;
    const std::string single = ReadTestFile(tooltest::WriteTestCabinet(entries, options, "single.cab"));
    EXPECT_FALSE(single.empty());
    for (unsigned threads : threadCounts) {
        options.threads = threads;
        const std::string several = ReadTestFile(tooltest::WriteTestCabinet(entries, options, "several.cab"));
        EXPECT_TRUE(several == single) << "method " << options.compression.method << ", " << threads << " threads";
    }
    return single;
}

// Blocks encoded side by side (MSZIP and stored) give the cabinet one thread gives, whatever the
// number of threads: across folders, with batches cut short at a folder's end, and with the
// previous block as MSZIP's history at every batch's start. The project's decoder reads it back.
TEST(CabinetWriter, ThreadCountsGiveIdenticalBytes) {
    std::vector<CabinetEntry> entries;
    for (int i = 0; i < 6; ++i) {
        const size_t size = size_t(i) * 1000000 + 12345;
        // Mostly text, whose blocks reach back into the block before, with a little noise.
        entries.push_back(MemoryEntry("f" + std::to_string(i) + ".bin",
                                      i == 2 ? tooltest::RandomBytes(size / 10, uint32_t(i)) : tooltest::RepetitiveBytes(size)));
    }
    for (uint16_t method : {cab::MethodStored, cab::MethodMszip}) {
        CabinetOptions options;
        options.compression.method = method;
        // Folders of 130, 123 and 153 blocks: batches (64 blocks per thread) end inside them and
        // at their ends.
        options.maxBlocksPerFolder = 200;
        const std::string single = SameForEveryThreadCount(entries, options, {2, 3, 8});
        ExpectDecodesTo(single, entries, "method " + std::to_string(method));
    }
}

// LZX and Quantum folders encoded side by side, one encoder per thread, give the cabinet one
// thread gives: with fewer folders than threads, more, and folders of one large entry.
TEST(CabinetWriter, FoldersSideBySideGiveIdenticalBytes) {
    std::vector<CabinetEntry> entries;
    for (int i = 0; i < 9; ++i) {
        const size_t size = size_t(i % 4) * 70000 + 999;
        entries.push_back(MemoryEntry("f" + std::to_string(i) + ".bin",
                                      i % 3 == 2 ? tooltest::RandomBytes(size, uint32_t(i)) : tooltest::RepetitiveBytes(size)));
    }
    for (uint16_t method : {cab::MethodQuantum, cab::MethodLzx}) {
        CabinetOptions options;
        options.compression.method = method;
        options.compression.windowBits = 16;
        options.folderBytes = 150000;
        const std::string single = SameForEveryThreadCount(entries, options, {2, 3, 16});
        ASSERT_GE(single.size(), cab::HeaderSize);
        EXPECT_GT(cab::ReadU16(reinterpret_cast<const uint8_t*>(single.data()) + cab::HeaderOffsetFolderCount), 4)
            << "method " << method;
        ExpectDecodesTo(single, entries, "method " + std::to_string(method));
    }
}

// A folder closes at a file boundary before the next nonempty file would take it past the
// folder size or the block limit; a larger file gets a folder of its own, empty files stay.
TEST(CabinetWriter, FolderSizeClosesFoldersAtFileBoundaries) {
    struct Case {
        const char* name;
        std::vector<size_t> sizes;
        uint64_t folderBytes;
        uint32_t maxBlocksPerFolder;
        std::vector<uint16_t> folderOf;  // per entry
    };
    const Case cases[] = {
        {"no_folder_size", {40000, 40000, 40000}, 0, cabwriter::MaxBlocksPerFolder, {0, 0, 0}},
        {"exactly_full", {40000, 40000, 40000}, 80000, cabwriter::MaxBlocksPerFolder, {0, 0, 1}},
        {"large_and_empty_files", {40000, 40000, 40000, 0, 250000, 10, 0}, 100000, cabwriter::MaxBlocksPerFolder,
         {0, 0, 1, 1, 2, 3, 3}},
        {"empty_files_first", {0, 0, 50000, 60000}, 50000, cabwriter::MaxBlocksPerFolder, {0, 0, 0, 1}},
        {"block_limit_first", {40000, 40000}, 1000000, 2, {0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<CabinetEntry> entries;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            entries.push_back(MemoryEntry("e" + std::to_string(i), tooltest::RepetitiveBytes(c.sizes[i])));
        }
        CabinetOptions options;
        options.folderBytes = c.folderBytes;
        options.maxBlocksPerFolder = c.maxBlocksPerFolder;
        const std::string path = tooltest::WriteTestCabinet(entries, options, "planned.cab");
        ASSERT_FALSE(path.empty()) << c.name;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_TRUE(file);
        CabinetListing listing;
        std::string error;
        ASSERT_TRUE(ListCabinet(file, 0, listing, error)) << c.name << ": " << error;
        std::fclose(file);
        std::vector<uint16_t> folderOf;
        for (const ListedEntry& entry : listing.entries) folderOf.push_back(entry.folder);
        EXPECT_EQ(folderOf, c.folderOf) << c.name;
        EXPECT_EQ(listing.folders.size(), size_t(c.folderOf.back()) + 1) << c.name;
    }
}

// A worker that fails (here: a source file that cannot be read, in the first folder or the
// last) stops the others and fails the cabinet with its message instead of hanging or writing
// a cabinet with a folder missing.
TEST(CabinetWriter, FolderWorkerFailureFailsTheCabinet) {
    for (size_t missingAt : {size_t(0), size_t(5)}) {
        std::vector<CabinetEntry> entries;
        for (int i = 0; i < 6; ++i) entries.push_back(MemoryEntry("f" + std::to_string(i), tooltest::RepetitiveBytes(60000)));
        CabinetEntry& missing = entries[missingAt];
        missing.contents.clear();
        missing.sourcePath = TestFilePath("does-not-exist.bin");
        CabinetOptions options;
        options.compression.method = cab::MethodLzx;
        options.compression.windowBits = 15;
        options.folderBytes = 60000;
        options.threads = 2;
        const std::string path = TestFilePath("failed.cab");
        std::string error;
        EXPECT_FALSE(cabwriter::WriteCabinetFile(entries, options, path, error)) << missingAt;
        EXPECT_NE(error.find("cannot read"), std::string::npos) << missingAt << ": " << error;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// Every level of every method with levels decodes, the top level is the smallest, and a choice
// without a level is the method's default level.
TEST(CabinetWriter, LevelsTradeTimeForSize) {
    const std::vector<CabinetEntry> entries = {
        MemoryEntry("text.txt", tooltest::RepetitiveBytes(200000)),
        MemoryEntry("mixed.bin", tooltest::RandomBytes(3000, 4) + tooltest::RepetitiveBytes(60000) + tooltest::RandomBytes(3000, 4))};
    for (uint16_t method : {cab::MethodMszip, cab::MethodQuantum, cab::MethodLzx}) {
        CabinetOptions options;
        options.compression.method = method;
        options.compression.windowBits = method == cab::MethodMszip ? 0 : 17;
        std::map<uint16_t, std::string> byLevel;
        for (uint16_t level = cabwriter::MinLevel; level <= cabwriter::MaxLevel; ++level) {
            options.compression.level = level;
            byLevel[level] = ReadTestFile(tooltest::WriteTestCabinet(entries, options, "level.cab"));
            ExpectDecodesTo(byLevel[level], entries, "method " + std::to_string(method) + " level " + std::to_string(level));
        }
        EXPECT_LT(byLevel[cabwriter::MaxLevel].size(), byLevel[cabwriter::MinLevel].size()) << "method " << method;
        options.compression.level = 0;
        EXPECT_TRUE(ReadTestFile(tooltest::WriteTestCabinet(entries, options, "default.cab")) ==
                    byLevel[cabwriter::DefaultLevel(method)])
            << "method " << method;
    }
}

TEST(CabinetWriter, FixedSetIdIsWritten) {
    CabinetOptions options;
    options.fixedSetId = true;
    options.setId = 0xBEEF;
    EXPECT_EQ(SetIdOf(ReadTestFile(tooltest::WriteTestCabinet(SomeEntries(), options, "fixed.cab"))), 0xBEEF);
}

// The writer appends at the position it is given and leaves the position at the cabinet's end,
// as mksetup needs when the cabinet follows the stub.
TEST(CabinetWriter, WritesAtTheCurrentPosition) {
    std::string path = TestFilePath("behind.bin");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(out);
    std::fwrite("stub!", 1, 5, out);
    uint64_t size = 0;
    std::string error;
    CabinetOptions options;
    options.compression.method = cab::MethodMszip;
    ASSERT_TRUE(cabwriter::WriteCabinet(SomeEntries(), options, out, size, error)) << error;
    std::fwrite("end", 1, 3, out);
    std::fclose(out);
    std::string bytes = ReadTestFile(path);
    ASSERT_EQ(bytes.size(), 5 + size + 3);
    std::string alone = ReadTestFile(tooltest::WriteTestCabinet(SomeEntries(), options, "alone.cab"));
    EXPECT_TRUE(bytes.substr(5, size) == alone);
    EXPECT_EQ(bytes.substr(5 + size), "end");
}

struct RefusalCase {
    const char* name;
    std::vector<CabinetEntry> entries;
    uint32_t maxBlocksPerFolder;
    const char* message;  // a part of the error text
};

std::vector<RefusalCase> RefusalCases() {
    std::vector<RefusalCase> cases;
    cases.push_back({"empty_name", {MemoryEntry("", "x")}, cabwriter::MaxBlocksPerFolder, "must have 1 to 255 bytes"});
    cases.push_back({"name_of_256_bytes", {MemoryEntry(std::string(256, 'n'), "x")}, cabwriter::MaxBlocksPerFolder,
                     "must have 1 to 255 bytes"});
    CabinetEntry mismatch = MemoryEntry("m.txt", "abc");
    mismatch.size = 4;
    cases.push_back({"size_not_contents", {mismatch}, cabwriter::MaxBlocksPerFolder, "size does not match"});
    cases.push_back({"entry_larger_than_a_folder", {MemoryEntry("big.bin", std::string(40000, 'x'))}, 1,
                     "too large for one cabinet folder"});
    std::vector<CabinetEntry> many(cabwriter::MaxEntries + 1, MemoryEntry("e", ""));
    cases.push_back({"too_many_entries", many, cabwriter::MaxBlocksPerFolder, "too many files"});
    CabinetEntry missing;
    missing.name = "gone.txt";
    missing.sourcePath = TestFilePath("does-not-exist.txt");
    missing.size = 3;
    cases.push_back({"unreadable_source", {missing}, cabwriter::MaxBlocksPerFolder, "cannot read"});
    return cases;
}

TEST(CabinetWriter, RefusesWhatACabinetCannotHold) {
    for (const RefusalCase& c : RefusalCases()) {
        CabinetOptions options;
        options.maxBlocksPerFolder = c.maxBlocksPerFolder;
        std::string path = TestFilePath(std::string(c.name) + ".cab"), error;
        EXPECT_FALSE(cabwriter::WriteCabinetFile(c.entries, options, path, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.name << ": a failed cabinet must not stay behind";
    }
}

// A source file whose size changed between listing and packing would give a cabinet whose
// entry sizes lie about its data.
TEST(CabinetWriter, RefusesSourceFilesThatChangedSize) {
    for (size_t listedSize : {size_t(10), size_t(30)}) {
        std::string source = WriteTestFile("source.txt", std::string(20, 's'));
        CabinetEntry entry;
        std::string error;
        ASSERT_TRUE(cabwriter::EntryFromFile(source, "source.txt", entry, error)) << error;
        entry.size = listedSize;
        EXPECT_FALSE(cabwriter::WriteCabinetFile({entry}, CabinetOptions(), TestFilePath("changed.cab"), error));
        EXPECT_NE(error.find("changed size"), std::string::npos) << error;
    }
}

std::string Sha256OfText(const std::string& bytes) {
    Sha256 hash;
    Sha256Begin(hash);
    Sha256Update(hash, bytes.data(), bytes.size());
    return Sha256Hex(Sha256End(hash));
}

// A cabinet of ASCII names is the file it was before names could be Unicode, byte for byte, so
// that a reproducible build keeps its hash: the single writer (stored and MSZIP) and a set of
// cabinets. The hashes were taken from the writers before they flagged UTF-8 names.
TEST(CabinetWriter, AsciiNamesKeepTheirCabinetBytes) {
    const std::vector<CabinetEntry> entries = {
        MemoryEntry("cfg\\props.xml", "<Properties/>\n"), MemoryEntry("files\\Game.exe", tooltest::RandomBytes(3000, 7), 0x21),
        MemoryEntry("files\\data\\level 1.dat", tooltest::RepetitiveBytes(40000))};
    const struct {
        uint16_t method;
        uint64_t sliceBytes;
        const char* sha256;
    } cases[] = {
        {cab::MethodStored, 0, "793aa0991b6f06eb51fca3b5f7e4a7c369f25a248d274a6e23371b1c375c60a1"},
        {cab::MethodMszip, 0, "93b66e6038c8f9bd52509d6e2778d71f664de800af321bb11913c952c5b2d86c"},
        {cab::MethodStored, 36000, "9fe56d7d47b1aa074986ae8e61002a8643b2d4cd08bceb09f76cf6b4708ea816"},
    };
    for (const auto& c : cases) {
        CabinetOptions options;
        options.compression.method = c.method;
        options.threads = 1;
        // A folder of the test's own: the cabinets of a set name each other.
        const std::string folder = TestFilePath("ascii");
        CreateOneFolder(folder);
        std::string error;
        ASSERT_TRUE(WriteCabinetFiles(entries, options, folder + "/game.cab", c.sliceBytes, error)) << error;
        std::string bytes = ReadTestFile(folder + "/game.cab");
        if (c.sliceBytes > 0) {
            const std::string second = ReadTestFile(folder + "/game-01.cab");
            EXPECT_FALSE(second.empty());
            bytes += second;
        }
        EXPECT_EQ(Sha256OfText(bytes), c.sha256) << "method " << c.method << ", slices " << c.sliceBytes;
    }
}

// Names that are not plain ASCII are stored as UTF-8 with the format's UTF-8 flag (0x80), ASCII
// names without it, and the flag is the only change to the attributes, in both writers.
TEST(CabinetWriter, NonAsciiNamesCarryTheUtf8Flag) {
    const std::vector<CabinetEntry> entries = {
        MemoryEntry("donn\xC3\xA9""es\\\xC3\xA9t\xC3\xA9.txt", "a", 0x21), MemoryEntry("plain.txt", "b"),
        MemoryEntry("\xE3\x82\xBB\xE3\x83\xBC\xE3\x83\x96\\\xF0\x9F\x8E\xAE.dat", "c", 0x02)};
    for (uint64_t sliceBytes : {uint64_t(0), uint64_t(64 * 1024)}) {
        CabinetOptions options;
        options.compression.method = cab::MethodStored;
        const std::string path = TestFilePath("names.cab");
        std::string error;
        ASSERT_TRUE(WriteCabinetFiles(entries, options, path, sliceBytes, error)) << error;
        std::FILE* file = OpenFile(path, "rb");
        ASSERT_NE(file, nullptr);
        CabinetListing listing;
        ASSERT_TRUE(ListCabinet(file, 0, listing, error)) << error;
        std::fclose(file);
        ASSERT_EQ(listing.entries.size(), 3u);
        EXPECT_EQ(listing.entries[0].attribs, 0x21 | cab::AttributeNameIsUtf8);
        EXPECT_EQ(listing.entries[1].attribs, 0x20);
        EXPECT_EQ(listing.entries[2].attribs, 0x02 | cab::AttributeNameIsUtf8);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(listing.entries[i].name, entries[i].name) << sliceBytes;
    }
}

TEST(SourceFiles, DosDateTimeOfLocalMoments) {
    std::tm moment{};
    moment.tm_year = 2024 - 1900;
    moment.tm_mon = 4;  // May
    moment.tm_mday = 17;
    moment.tm_hour = 13;
    moment.tm_min = 45;
    moment.tm_sec = 59;
    moment.tm_isdst = -1;
    uint16_t date = 0, time = 0;
    cabwriter::DosDateTime(std::mktime(&moment), date, time);
    EXPECT_EQ(date, (44 << 9) | (5 << 5) | 17);
    EXPECT_EQ(time, (13 << 11) | (45 << 5) | 29);  // seconds rounded down to even

    cabwriter::DosDateTime(std::time_t(0) + 3600 * 24 * 365, date, time);  // 1971: before DOS time
    EXPECT_EQ(date, (0 << 9) | (1 << 5) | 1);
    EXPECT_EQ(time, 0);
}

TEST(SourceFiles, FolderFilesAreNamedSortedAndStamped) {
    std::string root = TestFilePath("tree");
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/Data/Levels");
    std::filesystem::create_directories(root + "/empty folder");
    WriteBytes(root + "/b.txt", "b");
    WriteBytes(root + "/a.txt", "aa");
    WriteBytes(root + "/Data/Levels/one.lvl", "1");
    std::string readOnly = WriteBytes(root + "/Data/locked.dat", "locked");
    chmod(readOnly.c_str(), 0444);

    std::vector<CabinetEntry> entries;
    std::string error;
    ASSERT_TRUE(cabwriter::AddFolderFiles(root, "files\\", entries, error)) << error;
    std::vector<std::string> names;
    for (const CabinetEntry& entry : entries) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"files\\Data\\Levels\\one.lvl", "files\\Data\\locked.dat",
                                               "files\\a.txt", "files\\b.txt"}));
    EXPECT_EQ(entries[0].attribs, 0x20);
    EXPECT_EQ(entries[1].attribs, 0x21);
    EXPECT_EQ(entries[2].size, 2u);

    struct stat info;
    ASSERT_EQ(stat((root + "/a.txt").c_str(), &info), 0);
    uint16_t date = 0, time = 0;
    cabwriter::DosDateTime(info.st_mtime, date, time);
    EXPECT_EQ(entries[2].date, date);
    EXPECT_EQ(entries[2].time, time);
    chmod(readOnly.c_str(), 0644);
    std::filesystem::remove_all(root);
}

#ifndef _WIN32
// A file whose name the installer could not unpack is refused when the package is listed, the
// name shown with its bytes escaped where it is no text, and the reason given. (Windows itself
// makes no such file.)
TEST(SourceFiles, NamesWindowsCannotHoldAreRefused) {
    const struct {
        const char* name;
        const char* shown;
        const char* reason;
    } cases[] = {
        {"d\xE9j\xE0.txt", "files\\d\\xE9j\\xE0.txt", "not valid UTF-8"},            // Windows-1252, not UTF-8
        {"over\xC0\xAFlong", "files\\over\\xC0\\xAFlong", "not valid UTF-8"},           // overlong "/"
        {"half\xED\xA0\x80.txt", "files\\half\\xED\\xA0\\x80.txt", "not valid UTF-8"},  // a surrogate half
        {"tab\there", "files\\tab\\x09here", "Windows cannot hold"},
        {"a\xC2\x85""b", "files\\a\\xC2\\x85b", "Windows cannot hold"},               // C1 control U+0085
        {"what?.txt", "files\\what?.txt", "Windows cannot hold"},
        {"a|b", "files\\a|b", "Windows cannot hold"},
        {"a\\b", "files\\a\\b", "Windows cannot hold"},
        {"colon:stream", "files\\colon:stream", "Windows cannot hold"},
        {"ends.", "files\\ends.", "Windows cannot hold"},
        {"ends ", "files\\ends ", "Windows cannot hold"},
        {"CON", "files\\CON", "Windows cannot hold"},
        {"nul.txt", "files\\nul.txt", "Windows cannot hold"},
        {"Com1.log", "files\\Com1.log", "Windows cannot hold"},
    };
    for (const auto& c : cases) {
        const std::string root = TestFilePath("refused");
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/sub");
        WriteBytes(root + "/ok.txt", "fine");
        WriteBytes(root + "/" + c.name, "x");
        std::vector<CabinetEntry> entries;
        std::string error;
        EXPECT_FALSE(cabwriter::AddFolderFiles(root, "files\\", entries, error)) << c.shown;
        EXPECT_NE(error.find("'" + std::string(c.shown) + "' cannot be installed"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A folder of such a name is refused as well, before anything below it is listed.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/" + c.name);
        WriteBytes(root + "/" + c.name + "/inside.txt", "x");
        EXPECT_FALSE(cabwriter::AddFolderFiles(root, "files\\", entries, error)) << c.shown;
        EXPECT_NE(error.find("'" + std::string(c.shown) + "' cannot be installed"), std::string::npos) << error;
        std::filesystem::remove_all(root);
    }
}
#endif

TEST(SourceFiles, NamesDifferingOnlyInCaseAreRefused) {
    std::vector<CabinetEntry> entries = {MemoryEntry("Game.exe", "1"), MemoryEntry("data\\x", ""), MemoryEntry("game.EXE", "2")};
    std::string error;
    EXPECT_FALSE(cabwriter::SortEntries(entries, error));
    EXPECT_NE(error.find("differ only in letter case"), std::string::npos) << error;
}

TEST(Compression, Levels) {
    struct Case {
        const char* method;
        const char* level;
        bool ok;
    };
    const Case cases[] = {
        {"mszip", "1", true},  {"mszip", "9", true},   {"lzx:21", "5", true}, {"quantum:10", "1", true},
        {"mszip", "0", false}, {"mszip", "10", false}, {"mszip", "", false},  {"mszip", " 5", false},
        {"lzx", "x", false},   {"none", "3", false},
    };
    for (const Case& c : cases) {
        cabwriter::CompressionChoice choice;
        std::string error;
        ASSERT_TRUE(cabwriter::ParseCompression(c.method, choice, error)) << error;
        EXPECT_EQ(cabwriter::ParseLevel(c.level, choice, error), c.ok) << c.method << " " << c.level;
        if (c.ok) EXPECT_EQ(choice.level, std::stoi(c.level));
        else EXPECT_FALSE(error.empty());
    }
}

TEST(Compression, CommandLineNames) {
    struct Case {
        const char* text;
        bool ok;
        uint16_t method;
    };
    const Case cases[] = {
        {"none", true, cab::MethodStored}, {"mszip", true, cab::MethodMszip}, {"MSZIP", false, 0},
        {"mszip:15", false, 0},           {"zip", false, 0},                 {"", false, 0},
    };
    for (const Case& c : cases) {
        cabwriter::CompressionChoice choice;
        std::string error;
        EXPECT_EQ(cabwriter::ParseCompression(c.text, choice, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(choice.method, c.method) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    // Every name the usage text offers is accepted (methods with an encoder only).
    std::string names = cabwriter::CompressionNames() + "|";
    EXPECT_EQ(names.rfind("none|mszip|", 0), 0u) << names;
    for (size_t start = 0, bar; (bar = names.find('|', start)) != std::string::npos; start = bar + 1) {
        cabwriter::CompressionChoice choice;
        std::string error;
        EXPECT_TRUE(cabwriter::ParseCompression(names.substr(start, bar - start), choice, error)) << error;
    }
}

}  // namespace
