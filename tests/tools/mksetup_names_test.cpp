// Names in every script, from the package folder to what other tools read: mksetup stores them
// as UTF-8 with the cabinet's UTF-8 flag, 7-Zip and cabextract list them exactly (in a cabinet
// and in an installer), `mksetup inspect` and `mksetup winget` print them, cabx unpacks them;
// a package file whose name the installer could not unpack is refused and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/test_files.h"
#include "tests/tools/mksetup_fixture.h"
#include "tests/tools/tool_test_support.h"

namespace {

using tooltest::Quote;
using tooltest::RunCommand;

// Latin with accents, Cyrillic, Greek, CJK and a character outside the Basic Multilingual Plane,
// as names below files\ (with '/' between folders).
const char* const ScriptNames[] = {
    "donn\xC3\xA9""es/\xC3\xA9t\xC3\xA9.txt",                                  // données/été.txt
    "\xD0\x97\xD0\xB2\xD1\x91\xD0\xB7\xD0\xB4\xD0\xBD\xD1\x8B\xD0\xB9 Pilot/save.dat",  // Звёздный Pilot
    "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.txt",                           // Ωμέγα.txt
    "\xE3\x82\xBB\xE3\x83\xBC\xE3\x83\x96/\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.dat",  // セーブ/データ.dat
    "\xF0\x9F\x8E\xAE controller.txt",                                        // 🎮 controller.txt
};

class PackageNames : public Mksetup {
protected:
    void SetUp() override {
        Mksetup::SetUp();
        for (const char* name : ScriptNames) {
            const std::string path = package + "/files/" + name;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            Put(std::string("files/") + name, name);
        }
    }
    // The names as a tool that prints '/' between folders shows them.
    static std::vector<std::string> SlashNames() {
        std::vector<std::string> names;
        for (const char* name : ScriptNames) names.push_back(std::string("files/") + name);
        return names;
    }
    static std::vector<std::string> BackslashNames() {
        std::vector<std::string> names = SlashNames();
        for (std::string& name : names) std::replace(name.begin(), name.end(), '/', '\\');
        return names;
    }
};

void ExpectEveryName(const std::string& listing, const std::vector<std::string>& names, const std::string& tool) {
    for (const std::string& name : names) EXPECT_NE(listing.find(name + "\n"), std::string::npos) << tool << ": " << name << "\n" << listing;
}

TEST_F(PackageNames, SevenZipAndCabextractListTheExactNames) {
    const std::string setup = TestFilePath("setup.exe");
    const tooltest::CommandResult built = Build(setup, "--compress lzx");
    ASSERT_EQ(built.exitCode, 0) << built.err;
    const std::string cabinet = TestFilePath("game.cab");
    ASSERT_EQ(Mk("cab -o " + Quote(cabinet) + " " + Quote(package)).exitCode, 0);
    for (const std::string& file : {cabinet, setup}) {
        if (tooltest::HaveProgram("7zz")) {
            // -tcab: the cabinet behind the installer's program image, not the image itself.
            const tooltest::CommandResult list = RunCommand("7zz l -tcab -sccUTF-8 " + Quote(file));
            EXPECT_EQ(list.exitCode, 0) << list.out << list.err;
            ExpectEveryName(list.out, SlashNames(), "7zz l " + file);
        }
        if (tooltest::HaveProgram("cabextract")) {
            const tooltest::CommandResult list = RunCommand("cabextract -l " + Quote(file));
            EXPECT_EQ(list.exitCode, 0) << list.out << list.err;
            ExpectEveryName(list.out, SlashNames(), "cabextract -l " + file);
        }
    }
    if (!tooltest::HaveProgram("7zz") && !tooltest::HaveProgram("cabextract")) GTEST_SKIP() << "neither 7zz nor cabextract";
}

TEST_F(PackageNames, InspectWingetAndCabxCarryTheNames) {
    const std::string gameName = "\xD0\x97\xD0\xB2\xD1\x91\xD0\xB7\xD0\xB4\xD0\xBD\xD1\x8B\xD0\xB9 Pilot \xE3\x83\x91\xE3\x82\xA4\xE3\x83\xAD\xE3\x83\x83\xE3\x83\x88 \xF0\x9F\x9A\x80";
    Put("cfg/defines.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Defines>\n  <Define><Name>InstallName</Name><Value>" +
                               gameName + "</Value></Define>\n  <Define><Name>AppVersion</Name><Value>1.0</Value></Define>\n</Defines>\n");
    const std::string setup = TestFilePath("setup.exe");
    const tooltest::CommandResult built = Build(setup);
    ASSERT_EQ(built.exitCode, 0) << built.err;

    const tooltest::CommandResult inspect = Mk("inspect " + Quote(setup));
    EXPECT_EQ(inspect.exitCode, 0) << inspect.err;
    ExpectEveryName(inspect.out, BackslashNames(), "mksetup inspect");

    const tooltest::CommandResult winget = Mk("winget --id Zel.Pilot --url https://example.com/setup.exe " + Quote(setup));
    EXPECT_EQ(winget.exitCode, 0) << winget.err;
    EXPECT_NE(winget.out.find("DisplayName: \"" + gameName + "\"\n"), std::string::npos) << winget.out;

    const tooltest::CommandResult list = RunCommand(Quote(CABX_PATH) + " list " + Quote(setup));
    EXPECT_EQ(list.exitCode, 0) << list.err;
    ExpectEveryName(list.out, BackslashNames(), "cabx list");
    const std::string out = TestFilePath("out");
    const tooltest::CommandResult extract = RunCommand(Quote(CABX_PATH) + " extract -d " + Quote(out) + " -p 'files\\' " + Quote(setup));
    EXPECT_EQ(extract.exitCode, 0) << extract.err;
    for (const char* name : ScriptNames) EXPECT_EQ(ReadTestFile(out + "/" + name), name);
    std::filesystem::remove_all(out);
}

#ifndef _WIN32
// A package file the installer could not unpack under its name stops mksetup before it writes
// anything: no installer, no part of one, no cabinet.
TEST_F(Mksetup, RefusedNameWritesNothing) {
    for (const char* name : {"files/d\xE9j\xE0.txt", "files/data/CON", "files/trailing.", "cfg/a:b"}) {
        SetUp();
        Put(name, "x");
        const std::string folder = TestFilePath("output");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const tooltest::CommandResult built = Build(folder + "/setup.exe");
        EXPECT_EQ(built.exitCode, 1) << name;
        EXPECT_NE(built.err.find("cannot be installed"), std::string::npos) << built.err;
        const tooltest::CommandResult cab = Mk("cab -o " + Quote(folder + "/game.cab") + " " + Quote(package));
        EXPECT_EQ(cab.exitCode, 1) << name;
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << name;
        std::filesystem::remove_all(folder);
        TearDown();
    }
}
#endif

}  // namespace
