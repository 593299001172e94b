// The package, the stub and the records of an installer, for the mksetup tests.
#include "tests/tools/mksetup_fixture.h"

#include <cstdio>
#include <filesystem>

#include "payload/pe_image.h"
#include "tests/common/fake_pe.h"
#include "tests/common/test_files.h"
#include "tools/mksetup/placeholder_ids.h"

using tooltest::Quote;

// Leaving out one id lets a test build a package that lacks exactly that text; every other
// placeholder gets a String of the form "text of <id>".
std::string AllTexts(const std::string& skippedId) {
    std::string props = "<Properties>\n";
    for (const PlaceholderId& placeholder : PlaceholderIds()) {
        if (placeholder.id == skippedId) continue;
        props += std::string("  <String id=\"") + placeholder.id + "\">text of " + placeholder.id + "</String>\n";
    }
    return props + "</Properties>\n";
}

void Mksetup::SetUp() {
    package = TestFilePath("package");
    // Removing any leftover folder first means each test starts from the same package, whatever an
    // earlier run left behind.
    std::filesystem::remove_all(package);
    std::filesystem::create_directories(package + "/cfg");
    std::filesystem::create_directories(package + "/files/data");
    Put("cfg/props.xml", AllTexts());
    Put("cfg/install.xml", InstallXml);
    Put("cfg/defines.xml", DefinesXml);
    // Each of these files holds only its own path as content.
    for (const char* name : {"cfg/logo.bmp", "cfg/product.bmp", "cfg/license.txt", "cfg/readme.txt"}) Put(name, name);
    // Seed 5 makes the game's bytes the same on every run.
    Put("files/game.exe", "MZ game " + tooltest::RandomBytes(50000, 5));
    Put("files/data/level.txt", tooltest::RepetitiveBytes(40000));
    stub = WriteTestFile("stub.exe", fakepe::Image(PeMachineI386, 3002, 9));
}

void Mksetup::TearDown() { std::filesystem::remove_all(package); }

void Mksetup::Put(const std::string& name, const std::string& content) { WriteBytes(package + "/" + name, content); }

tooltest::CommandResult Mksetup::Mk(const std::string& arguments) {
    return tooltest::RunCommand(Quote(MKSETUP_PATH) + " " + arguments);
}

tooltest::CommandResult Mksetup::Build(const std::string& output, const std::string& extra) {
    // The extra options go between the stub and the package folder, so the folder is always the
    // last argument.
    return Mk("-o " + Quote(output) + " --stub " + Quote(stub) + " " + extra + " " + Quote(package));
}

std::vector<PayloadRecord> RecordsInFileOrder(const std::string& path) {
    std::vector<PayloadRecord> records;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_TRUE(file) << path;
    // A file that cannot be opened gives an empty list after the failed expectation.
    if (!file) return records;
    EXPECT_TRUE(WalkPayloadChain(file, [&](const PayloadRecord& record) {
        // Inserting each record at the front reverses the order in which the walk visits them.
        records.insert(records.begin(), record);
        return true;
    }));
    std::fclose(file);
    return records;
}
