// `cabx test` and `cabx extract` decode the folders of a cabinet side by side, one thread
// each, and every run must end well with the same lines or the same files. Its threads once crashed the Windows builds as they
// ended, in about one run of seven (a per-thread table of open files whose destructor ran after
// the thread's TLS memory was gone; native builds never showed it). One run ends a thread per
// folder, so many runs over a cabinet of many small folders end hundreds of threads; LZX
// (the largest decoder state) and MSZIP (the default method) each get their own cabinet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/test_files.h"
#include "tests/tools/tool_test_support.h"
#include "tools/cabwriter/cabinet_writer.h"
#include "tools/cabx/cabinet_locator.h"
#include "tools/cabx/commands.h"
#include "tools/cabx/folder_test.h"
#include "tools/cabx/md5.h"

namespace {

constexpr int Folders = 16;
constexpr unsigned Threads = 8;
constexpr int Runs = 30;

class CabxThreads : public ::testing::TestWithParam<const char*> {};

TEST_P(CabxThreads, ManyRunsOfManyFoldersSideBySideGiveTheSameLines) {
    // Each entry a folder of its own: folders close after 16 KB, at the next file boundary.
    std::vector<cabwriter::CabinetEntry> entries;
    std::string expected;
    for (int i = 0; i < Folders; ++i) {
        const std::string name = "data\\part" + std::to_string(i) + ".bin";
        const std::string contents =
            tooltest::RepetitiveBytes(20000 + 1000 * i) + tooltest::RandomBytes(5000, uint32_t(i + 1));
        entries.push_back(tooltest::MemoryEntry(name, contents));
        expected += Md5Hex(contents.data(), contents.size()) + "  " + name + "\n";
    }
    cabwriter::CabinetOptions options;
    std::string error;
    ASSERT_TRUE(cabwriter::ParseCompression(GetParam(), options.compression, error)) << error;
    options.folderBytes = 16 * 1024;
    const std::string cabinet = tooltest::WriteTestCabinet(entries, options, "many.cab");
    ASSERT_FALSE(cabinet.empty());

    CabinetLocation location;
    ASSERT_TRUE(LocateCabinet(cabinet, location, error)) << error;
    const std::string linesPath = TestFilePath("lines.txt");
    for (int run = 0; run < Runs; ++run) {
        std::FILE* lines = std::fopen(linesPath.c_str(), "wb");
        ASSERT_NE(lines, nullptr) << linesPath;
        int status = -1;
        const bool sideBySide = TestFoldersSideBySide(location, Threads, lines, status);
        std::fclose(lines);
        ASSERT_TRUE(sideBySide) << "run " << run << ": the cabinet was not tested side by side";
        ASSERT_EQ(status, 0) << "run " << run;
        ASSERT_EQ(ReadTestFile(linesPath), expected) << "run " << run;
    }
    std::remove(linesPath.c_str());

    // Extraction: as many passes as processors (at least two on the machines that run this).
    CabxOptions extract;
    extract.command = CabxOptions::Extract;
    extract.file = cabinet;
    extract.directory = TestFilePath("extracted");
    for (int run = 0; run < Runs / 3; ++run) {
        std::filesystem::remove_all(extract.directory);
        ASSERT_EQ(RunCommand(extract), 0) << "extract run " << run;
        for (const cabwriter::CabinetEntry& entry : entries) {
            ASSERT_TRUE(ReadTestFile(extract.directory + "/data/" + entry.name.substr(5)) == entry.contents)
                << "extract run " << run << ": " << entry.name;
        }
    }
    std::filesystem::remove_all(extract.directory);
    std::remove(cabinet.c_str());
}

INSTANTIATE_TEST_SUITE_P(Methods, CabxThreads, ::testing::Values("mszip", "lzx:21"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find(':'));
                         });

}  // namespace
