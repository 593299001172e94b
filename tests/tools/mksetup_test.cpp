// mksetup as its users run it: installers whose payload chain the installer's own reader walks
// in the right order (stub, cabinet, defines in the order given), cabinets of the package's
// cfg\ and files\ trees, byte-identical repeat builds, configuration errors quoted exactly as
// the installer would report them (message, line and file), the warning about page and message
// texts the package leaves undefined, the default stub beside the tool, inspect, the cabinet
// options (level, folder size, threads), the progress line on a terminal only, and the command
// line's exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "cab/cab_format.h"
#include "payload/payload_chain.h"
#include "payload/pe_image.h"
#include "payload/chunk_table.h"
#include "payload/slice_table.h"
#include "tests/common/fake_pe.h"
#include "tests/common/test_files.h"
#include "tests/tools/mksetup_fixture.h"
#include "tests/tools/tool_test_support.h"
#include "tools/cabx/md5.h"
#include "tools/mksetup/cabinet_listing.h"
#include "tools/mksetup/placeholder_ids.h"
#include "tools/mksetup/progress_bar.h"

namespace {

// The chunk table `record` covers these files, in order, each chunk's digest that of its bytes.
void ExpectChunksOf(const std::string& record, const std::vector<std::string>& files) {
    ChunkTable table;
    ASSERT_TRUE(ParseChunkTable(record, table));
    ASSERT_EQ(table.chunkBytes, DefaultChunkBytes);
    ASSERT_EQ(table.files.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(table.files[i].size, files[i].size()) << "file " << i;
        ASSERT_EQ(table.files[i].digests.size(), ChunkCount(files[i].size(), table.chunkBytes)) << "file " << i;
        for (size_t k = 0; k < table.files[i].digests.size(); ++k) {
            Sha256 hash;
            Sha256Begin(hash);
            const std::string chunk = files[i].substr(k * table.chunkBytes, table.chunkBytes);
            Sha256Update(hash, chunk.data(), chunk.size());
            EXPECT_EQ(Sha256Hex(table.files[i].digests[k]), Sha256Hex(Sha256End(hash))) << "file " << i << " chunk " << k;
        }
    }
}

using tooltest::Quote;
using tooltest::RunCommand;

TEST_F(Mksetup, InstallerRecordsComeInOrder) {
    std::string first = WriteTestFile("first.xml", "<Defines><Define><Name>A</Name><Value>1</Value></Define></Defines>\n");
    std::string second = WriteTestFile("second.xml", "<Defines>\n<Define><Name>A</Name><Value>2</Value></Define></Defines>");
    std::string setup = TestFilePath("setup.exe");
    tooltest::CommandResult run = Build(setup, "--defines " + Quote(first) + " --defines=" + Quote(second));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    std::vector<PayloadRecord> records = RecordsInFileOrder(setup);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].type, StubRecord);
    EXPECT_EQ(records[1].type, CabinetRecord);
    EXPECT_EQ(records[2].type, ChunkTableRecord);
    EXPECT_EQ(records[3].type, DefinesRecord);
    EXPECT_EQ(records[4].type, DefinesRecord);
    std::string bytes = ReadTestFile(setup);
    EXPECT_EQ(records[0].offset, 0);
    EXPECT_TRUE(bytes.substr(0, size_t(records[0].length)) == ReadTestFile(stub));
    ExpectChunksOf(bytes.substr(size_t(records[2].offset), size_t(records[2].length)),
                   {bytes.substr(size_t(records[1].offset), size_t(records[1].length))});
    EXPECT_EQ(bytes.substr(size_t(records[3].offset), size_t(records[3].length)), ReadTestFile(first));
    // The last record ends in the zero bytes that make the file's length a multiple of 8.
    std::string last = bytes.substr(size_t(records[4].offset), size_t(records[4].length));
    EXPECT_EQ(last.substr(0, ReadTestFile(second).size()), ReadTestFile(second));
    EXPECT_EQ(last.substr(ReadTestFile(second).size()), std::string(last.size() - ReadTestFile(second).size(), '\0'));

    // The cabinet holds cfg\ and files\ under those prefixes, and decodes.
    std::FILE* file = std::fopen(setup.c_str(), "rb");
    ASSERT_TRUE(file);
    CabinetListing listing;
    std::string error;
    ASSERT_TRUE(ListCabinet(file, records[1].offset, listing, error)) << error;
    std::fclose(file);
    EXPECT_EQ(listing.cabinetSize, records[1].length);
    std::vector<std::string> names;
    for (const ListedEntry& entry : listing.entries) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"cfg\\defines.xml", "cfg\\install.xml", "cfg\\license.txt", "cfg\\logo.bmp",
                                               "cfg\\product.bmp", "cfg\\props.xml", "cfg\\readme.txt",
                                               "files\\data\\level.txt", "files\\game.exe"}));
    std::string cabinet = WriteTestFile("payload.cab", bytes.substr(size_t(records[1].offset), size_t(records[1].length)));
    if (tooltest::HaveProgram("cabextract")) {
        tooltest::CommandResult test = RunCommand("cabextract -t " + Quote(cabinet));
        EXPECT_EQ(test.exitCode, 0) << test.out << test.err;
        EXPECT_NE(test.out.find("files/game.exe  OK"), std::string::npos) << test.out;
    }
}

TEST_F(Mksetup, RepeatBuildsAreByteIdentical) {
    std::string defines = WriteTestFile("extra.xml", DefinesXml);
    std::string one = TestFilePath("one.exe"), two = TestFilePath("two.exe");
    ASSERT_EQ(Build(one, "--defines " + Quote(defines)).exitCode, 0);
    ASSERT_EQ(Build(two, "--defines " + Quote(defines)).exitCode, 0);
    EXPECT_TRUE(ReadTestFile(one) == ReadTestFile(two));

    std::string cabOne = TestFilePath("one.cab"), cabTwo = TestFilePath("two.cab");
    ASSERT_EQ(Mk("cab -o " + Quote(cabOne) + " " + Quote(package + "/files")).exitCode, 0);
    ASSERT_EQ(Mk("cab --compress none -o " + Quote(cabTwo) + " " + Quote(package + "/files")).exitCode, 0);
    ASSERT_EQ(Mk("cab -o " + Quote(cabTwo) + " " + Quote(package + "/files")).exitCode, 0);
    EXPECT_TRUE(ReadTestFile(cabOne) == ReadTestFile(cabTwo));
}

// Each broken document stops mksetup before it writes anything, with the installer's own
// error text: the message, the line and the file.
TEST_F(Mksetup, ConfigurationErrorsAreQuotedWithFileAndLine) {
    struct Case {
        const char* file;      // relative to the package, or "extra" for a --defines file
        const char* content;
        const char* message;   // the text before " on Line"
        int line;
    };
    const Case cases[] = {
        {"cfg/install.xml", "<InstallConfig>\n  <RunExe>x</RunExe>\n  <Bogus>y</Bogus>\n</InstallConfig>\n",
         "Invalid Section 'Bogus'", 3},
        {"cfg/props.xml", "<Properties>\n<String id=\"A\">a <b>bold</b></String>\n</Properties>\n",
         "Unexpected Section: 'b'", 2},
        {"cfg/defines.xml", "<Defines>\n<Define>\n<Nome>x</Nome>\n</Define>\n</Defines>\n", "Invalid Section 'Nome'", 3},
        {"extra", "<Defines>\n\n\n<Oops/>\n</Defines>\n", "Invalid Section 'Oops'", 4},
    };
    for (const Case& c : cases) {
        SetUp();
        std::string path;
        std::string extra;
        if (std::string(c.file) == "extra") {
            path = WriteTestFile("broken-defines.xml", c.content);
            extra = "--defines " + Quote(path);
        } else {
            path = package + "/" + c.file;
            Put(c.file, c.content);
        }
        std::string setup = TestFilePath("broken.exe");
        tooltest::CommandResult run = Build(setup, extra);
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_EQ(run.err, "mksetup: " + std::string(c.message) + " on Line " + std::to_string(c.line) + " in File '" +
                               path + "'\n")
            << c.file;
        EXPECT_FALSE(std::filesystem::exists(setup)) << c.file;
    }
}

TEST_F(Mksetup, MissingDocumentIsNamed) {
    std::filesystem::remove(package + "/cfg/install.xml");
    tooltest::CommandResult run = Build(TestFilePath("setup.exe"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "mksetup: Unable to open file " + package + "/cfg/install.xml\n");
}

// The installer would show the text of an undefined id as empty: mksetup says so, and still
// builds the installer.
TEST_F(Mksetup, WarnsAboutUndefinedPageTexts) {
    Put("cfg/props.xml", AllTexts("BUTTON_NEXT"));
    std::filesystem::remove(package + "/cfg/readme.txt");
    std::string setup = TestFilePath("setup.exe");
    tooltest::CommandResult run = Build(setup);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err,
              "mksetup: warning: props.xml does not define %BUTTON_NEXT% (Welcome and Options pages); it will show "
              "as empty text\n"
              "mksetup: warning: cfg/readme.txt is missing\n");
    EXPECT_TRUE(std::filesystem::exists(setup));

    // A define of the id fills the text as well as props.xml would.
    std::string defines = WriteTestFile("next.xml", "<Defines><Define><Name>BUTTON_NEXT</Name><Value>Next</Value></Define></Defines>");
    run = Build(setup, "--defines " + Quote(defines));
    EXPECT_EQ(run.err, "mksetup: warning: cfg/readme.txt is missing\n");
}

// Each language's texts are held to the default's ids; what is wrong under cfg/lang/ is refused
// with every problem named; inspect lists the languages by their own names.
TEST_F(Mksetup, LanguagesAreCheckedAndListed) {
    std::filesystem::create_directories(package + "/cfg/lang/de");
    std::filesystem::create_directories(package + "/cfg/lang/ja");
    Put("cfg/lang/de/props.xml", AllTexts("BUTTON_NEXT"));
    Put("cfg/lang/ja/props.xml", AllTexts());
    Put("cfg/lang/ja/license.txt", "ライセンス");
    const std::string setup = TestFilePath("setup.exe");
    tooltest::CommandResult run = Build(setup);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err,
              "mksetup: warning: language de: cfg/lang/de/props.xml does not define BUTTON_NEXT; the default "
              "language's text (en) shows instead\n");
    tooltest::CommandResult inspect = Mk("inspect " + Quote(setup));
    EXPECT_EQ(inspect.exitCode, 0) << inspect.err;
    EXPECT_NE(inspect.out.find("\nlanguages: en English (default), de Deutsch, ja 日本語\n"), std::string::npos) << inspect.out;

    // The default need not be English; a package of one language lists it alone.
    Put("cfg/defines.xml", "<Defines><Define><Name>DefaultLanguage</Name><Value>ja-JP</Value></Define></Defines>\n");
    std::filesystem::remove_all(package + "/cfg/lang");
    ASSERT_EQ(Build(setup).exitCode, 0);
    inspect = Mk("inspect " + Quote(setup));
    EXPECT_NE(inspect.out.find("\nlanguages: ja 日本語 (default)\n"), std::string::npos) << inspect.out;

    const struct {
        const char* folder;  // under cfg/lang/, with a props.xml
        const char* defines;
        const char* error;
    } refused[] = {
        {"nl", "", "mksetup: cfg\\lang\\nl\\ is named by no language the installer knows\n"},
        {"zh-TW", "", "mksetup: cfg\\lang\\zh-TW\\ must be named zh-Hant, the tag's one spelling\n"},
        {"de", "<Define><Name>DefaultLanguage</Name><Value>de</Value></Define>",
         "mksetup: cfg\\lang\\de\\ holds the default language de, which is cfg\\ itself\n"},
        {"de", "<Define><Name>DefaultLanguage</Name><Value>xx</Value></Define>",
         "mksetup: DefaultLanguage 'xx' is no language the installer knows\n"},
        {"de", "<Define><Name>LanguageBox</Name><Value>maybe</Value></Define>",
         "mksetup: LanguageBox is 'maybe': give always, auto or never\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.folder);
        std::filesystem::remove_all(package + "/cfg/lang");
        std::filesystem::create_directories(package + "/cfg/lang/" + c.folder);
        Put(std::string("cfg/lang/") + c.folder + "/props.xml", AllTexts());
        Put("cfg/defines.xml", std::string("<Defines>") + c.defines + "</Defines>\n");
        run = Build(setup);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.error);
    }
    // A language's props.xml is loaded as the installer would load it.
    Put("cfg/defines.xml", "<Defines></Defines>\n");
    std::filesystem::remove_all(package + "/cfg/lang");
    std::filesystem::create_directories(package + "/cfg/lang/fr");
    Put("cfg/lang/fr/props.xml", "<Properties>\n<Strin");
    run = Build(setup);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("in File '" + package + "/cfg/lang/fr/props.xml'"), std::string::npos) << run.err;
}

TEST_F(Mksetup, DefinesFileWithNulByteIsRefused) {
    std::string defines = WriteTestFile("nul.xml", std::string("<Defines></Defines>\0<Defines></Defines>", 39));
    tooltest::CommandResult run = Build(TestFilePath("setup.exe"), "--defines " + Quote(defines));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("holds a NUL byte"), std::string::npos) << run.err;
}

// Without --stub: the first setup-stub.exe built for --arch (default x86) beside the tool, in
// ../win32/bin/ or in ../win64/bin/ (build/bin/mksetup finds build/win32/bin/setup-stub.exe and
// build/win64/bin/setup-stub.exe); a stub built for the other processor is passed over.
TEST_F(Mksetup, FindsTheStubOfItsProcessor) {
    std::string tree = TestFilePath("tree");
    std::filesystem::remove_all(tree);
    std::filesystem::create_directories(tree + "/bin");
    std::filesystem::create_directories(tree + "/win32/bin");
    std::filesystem::create_directories(tree + "/win64/bin");
    std::string tool = tree + "/bin/mksetup";
    std::filesystem::copy_file(MKSETUP_PATH, tool);
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    std::string setup = TestFilePath("setup.exe");
    std::string args = "-o " + Quote(setup) + " " + Quote(package);
    auto stubLength = [&](const std::string& arch) {
        tooltest::CommandResult run = RunCommand(Quote(tool) + " " + arch + " " + args);
        EXPECT_EQ(run.exitCode, 0) << arch << ": " << run.err;
        return run.exitCode == 0 ? RecordsInFileOrder(setup)[0].length : -1;
    };

    tooltest::CommandResult run = RunCommand(Quote(tool) + " " + args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no x86 installer stub found; build the win32 tree"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(tree + "/bin/../win32/bin/setup-stub.exe (missing or unreadable)"), std::string::npos)
        << run.err;
    run = RunCommand(Quote(tool) + " --arch x64 " + args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no x64 installer stub found; build the win64 tree"), std::string::npos) << run.err;

    WriteBytes(tree + "/win32/bin/setup-stub.exe", fakepe::Image(PeMachineI386, 1000, 1));
    WriteBytes(tree + "/win64/bin/setup-stub.exe", fakepe::Image(PeMachineAmd64, 1100, 2));
    EXPECT_EQ(stubLength(""), 1000);
    EXPECT_EQ(stubLength("--arch x86"), 1000);
    EXPECT_EQ(stubLength("--arch=x64"), 1100);

    // The one beside the tool comes first, where it is built for the processor asked for.
    WriteBytes(tree + "/bin/setup-stub.exe", fakepe::Image(PeMachineAmd64, 1200, 3));
    EXPECT_EQ(stubLength(""), 1000);
    EXPECT_EQ(stubLength("--arch x64"), 1200);
    WriteBytes(tree + "/bin/setup-stub.exe", "MZ, but no PE headers");
    run = RunCommand(Quote(tool) + " --arch x64 " + args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::filesystem::remove_all(tree);
}

// --stub alone takes a stub of either processor; with --arch the two must agree.
TEST_F(Mksetup, NamedStubMustMatchTheArch) {
    std::string setup = TestFilePath("setup.exe");
    std::string stub64 = WriteTestFile("stub64.exe", fakepe::Image(PeMachineAmd64, 2000, 4));
    std::string arm = WriteTestFile("stubarm.exe", fakepe::Image(0xAA64, 2000, 5));
    struct Case {
        std::string stubAndArch;
        int exitCode;
        const char* said;  // a part of stderr
    };
    const Case cases[] = {
        {"--stub " + Quote(stub64), 0, ""},
        {"--stub " + Quote(stub64) + " --arch x64", 0, ""},
        {"--stub " + Quote(stub64) + " --arch x86", 1, "stub64.exe' is built for x64, not x86"},
        {"--stub " + Quote(stub) + " --arch x64", 1, "stub.exe' is built for x86, not x64"},
        {"--stub " + Quote(arm), 1, "is built for machine 0xAA64, not x86 or x64"},
        {"--stub " + Quote(stub) + " --arch arm64", 2, "unknown --arch 'arm64' (x86 or x64)"},
    };
    for (const Case& c : cases) {
        std::remove(setup.c_str());
        tooltest::CommandResult run = Mk("-o " + Quote(setup) + " " + c.stubAndArch + " " + Quote(package));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.stubAndArch << ": " << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.stubAndArch << ": " << run.err;
        EXPECT_EQ(std::filesystem::exists(setup), c.exitCode == 0) << c.stubAndArch;
    }
    ASSERT_EQ(Mk("-o " + Quote(setup) + " --stub " + Quote(stub64) + " " + Quote(package)).exitCode, 0);
    tooltest::CommandResult inspect = Mk("inspect " + Quote(setup));
    EXPECT_NE(inspect.out.find("record 1: stub    offset 0, 2000 bytes\n    machine: x64\n"), std::string::npos)
        << inspect.out;
}

TEST_F(Mksetup, InspectPrintsTheChain) {
    std::string defines = WriteTestFile("extra.xml", "<Defines>\r\n<Define><Name>A</Name><Value>1</Value></Define></Defines>");
    std::string setup = TestFilePath("setup.exe");
    ASSERT_EQ(Build(setup, "--compress none --defines " + Quote(defines)).exitCode, 0);
    tooltest::CommandResult run = Mk("inspect " + Quote(setup));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* expected : {"4 record(s)", "record 1: stub    offset 0, 3002 bytes\n    machine: x86\n", "record 2: cabinet",
                                 "9 entries in 1 folder(s)", "folder 0: stored", "files\\game.exe",
                                 "record 3: chunks", "chunks of 1048576 bytes\n    cabinet record: ",
                                 "record 4: defines", "first line: <Defines>\n"}) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    }
    EXPECT_NE(run.out.find("       50008  "), std::string::npos) << run.out;

    tooltest::CommandResult broken = Mk("inspect " + Quote(stub));  // no chain behind it
    EXPECT_EQ(broken.exitCode, 1);
}

// Signing pads a file to a multiple of 8 bytes before it appends the certificate table, which
// would separate the chain from the table; mksetup's installers need no such padding, whatever
// record comes last. A stub that is itself signed is refused: its signature would cover none of
// the payload and end the installer's chain in the middle of the file.
TEST_F(Mksetup, InstallersAreReadyForSigning) {
    std::string setup = TestFilePath("setup.exe");
    for (size_t definesLength = 20; definesLength < 28; ++definesLength) {
        std::string defines = WriteTestFile("pad.xml", "<Defines></Defines>" + std::string(definesLength - 19, ' '));
        for (const std::string& extra : {std::string(), "--defines " + Quote(defines)}) {
            ASSERT_EQ(Build(setup, extra).exitCode, 0) << extra;
            EXPECT_EQ(ReadTestFile(setup).size() % 8, 0u) << extra << " " << definesLength;
            std::vector<PayloadRecord> records = RecordsInFileOrder(setup);
            ASSERT_EQ(records.size(), extra.empty() ? 3u : 4u);
        }
    }
    CabinetListing listing;
    std::string error;
    std::FILE* file = std::fopen(setup.c_str(), "rb");
    ASSERT_TRUE(file);
    ASSERT_TRUE(ListCabinet(file, RecordsInFileOrder(setup)[1].offset, listing, error)) << error;
    std::fclose(file);

    std::string signedStub = WriteTestFile("signed.exe", fakepe::Image(PeMachineI386, 1000, 6, 992, 8));
    tooltest::CommandResult run = Mk("-o " + Quote(setup) + " --stub " + Quote(signedStub) + " " + Quote(package));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("signed.exe' is signed (sign the installer that mksetup writes instead)"), std::string::npos)
        << run.err;
}

// A fresh checkout gives every file a new time; with the same SOURCE_DATE_EPOCH the installer
// and a plain cabinet come out byte-identical all the same, and an earlier time stays as it is.
TEST_F(Mksetup, SourceDateEpochClampsFileTimes) {
    const std::string epoch = "SOURCE_DATE_EPOCH=1700000000 ";
    auto pack = [&](const std::string& environment, const std::string& name) {
        std::string setup = TestFilePath(name + ".exe"), cab = TestFilePath(name + ".cab");
        EXPECT_EQ(RunCommand(environment + Quote(MKSETUP_PATH) + " -o " + Quote(setup) + " --stub " + Quote(stub) + " " +
                             Quote(package)).exitCode, 0);
        EXPECT_EQ(RunCommand(environment + Quote(MKSETUP_PATH) + " cab -o " + Quote(cab) + " " + Quote(package)).exitCode, 0);
        return ReadTestFile(setup) + ReadTestFile(cab);
    };
    auto touchAll = [&](std::filesystem::file_time_type when) {
        for (const auto& item : std::filesystem::recursive_directory_iterator(package)) {
            if (item.is_regular_file()) std::filesystem::last_write_time(item.path(), when);
        }
    };
    const auto now = std::filesystem::file_time_type::clock::now();
    touchAll(now - std::chrono::hours(1));
    const std::string first = pack(epoch, "first"), firstPlain = pack("", "firstplain");
    touchAll(now);
    EXPECT_EQ(pack(epoch, "second"), first);
    EXPECT_NE(pack("", "secondplain"), firstPlain);

    // Twenty years back, long before the time given: kept as it is.
    touchAll(now - std::chrono::hours(24 * 365 * 20));
    EXPECT_NE(pack(epoch, "old"), first);

    tooltest::CommandResult bad = RunCommand("SOURCE_DATE_EPOCH=soon " + Quote(MKSETUP_PATH) + " -o " +
                                             Quote(TestFilePath("bad.exe")) + " --stub " + Quote(stub) + " " + Quote(package));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("SOURCE_DATE_EPOCH is not a number of seconds: 'soon'"), std::string::npos) << bad.err;
}

// A payload larger than --slice-size: setup.exe and setup-01.bin, ... each within the size, the
// slice table naming each with its size and SHA-256 (as sha256sum computes it), cabx reading
// the whole set through the installer, and inspect listing the slices.
TEST_F(Mksetup, SlicesBesideTheInstaller) {
    Put("files/movie.bin", tooltest::RandomBytes(500000, 12));
    const std::string folder = TestFilePath("sliced");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string setup = folder + "/setup.exe";
    tooltest::CommandResult run = Build(setup, "--slice-size 160K");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::vector<PayloadRecord> records = RecordsInFileOrder(setup);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].type, CabinetRecord);
    EXPECT_EQ(records[2].type, SliceTableRecord);
    EXPECT_EQ(records[3].type, ChunkTableRecord);
    std::vector<Slice> slices;
    ASSERT_TRUE(ParseSliceTable(ReadTestFile(setup).substr(size_t(records[2].offset), size_t(records[2].length)), slices));
    ASSERT_GE(slices.size(), 3u);
    EXPECT_LE(std::filesystem::file_size(setup), 160u * 1024);
    for (size_t i = 0; i < slices.size(); ++i) {
        const std::string path = folder + "/" + slices[i].name;
        EXPECT_EQ(slices[i].name, "setup-0" + std::to_string(i + 1) + ".bin");
        EXPECT_EQ(slices[i].size, std::filesystem::file_size(path));
        EXPECT_LE(slices[i].size, 160u * 1024);
        if (tooltest::HaveProgram("sha256sum")) {
            EXPECT_EQ(RunCommand("sha256sum " + Quote(path)).out.substr(0, 64), Sha256Hex(slices[i].sha256)) << path;
        }
    }
    std::vector<std::string> cabinets = {ReadTestFile(setup).substr(size_t(records[1].offset), size_t(records[1].length))};
    for (const Slice& slice : slices) cabinets.push_back(ReadTestFile(folder + "/" + slice.name));
    ExpectChunksOf(ReadTestFile(setup).substr(size_t(records[3].offset), size_t(records[3].length)), cabinets);

    std::string expected;
    for (const char* name : {"cfg/defines.xml", "cfg/install.xml", "cfg/license.txt", "cfg/logo.bmp", "cfg/product.bmp",
                             "cfg/props.xml", "cfg/readme.txt", "files/data/level.txt", "files/game.exe", "files/movie.bin"}) {
        const std::string bytes = ReadTestFile(package + "/" + name);
        std::string entry = name;
        std::replace(entry.begin(), entry.end(), '/', '\\');
        expected += Md5Hex(bytes.data(), bytes.size()) + "  " + entry + "\n";
    }
    tooltest::CommandResult test = RunCommand(Quote(CABX_PATH) + " test " + Quote(setup));
    EXPECT_EQ(test.exitCode, 0) << test.err;
    EXPECT_EQ(test.out, expected);

    tooltest::CommandResult inspect = Mk("inspect " + Quote(setup));
    EXPECT_EQ(inspect.exitCode, 0) << inspect.err;
    EXPECT_NE(inspect.out.find("slice setup-01.bin: " + std::to_string(slices[0].size) + " bytes, sha256 " +
                               Sha256Hex(slices[0].sha256)), std::string::npos) << inspect.out;
    std::filesystem::remove(folder + "/" + slices[1].name);
    EXPECT_NE(Mk("inspect " + Quote(setup)).out.find("(missing beside the installer)"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST_F(Mksetup, CommandLineErrors) {
    struct Case {
        std::string arguments;
        int exitCode;
        const char* said;  // a part of stderr
    };
    const Case cases[] = {
        {"", 2, "usage: mksetup"},
        {"--bogus " + Quote(package), 2, "unknown option '--bogus'"},
        {Quote(package) + " " + Quote(package), 2, "exactly one package folder"},
        {"--compress lzw " + Quote(package), 2, "unknown compression method 'lzw'"},
        {"--level 0 " + Quote(package), 2, "--level takes 1 (fastest) to 9 (smallest), not '0'"},
        {"--compress none --level 5 " + Quote(package), 2, "compression method 'none' has no levels"},
        {"cab -o x.cab --folder-size 12x " + Quote(package), 2, "--folder-size takes megabytes from 0 to 2047"},
        {"--folder-size -1 " + Quote(package), 2, "--folder-size takes megabytes"},
        {"--folder-size 2048 " + Quote(package), 2, "--folder-size takes megabytes"},
        {"--slice-size 10Q " + Quote(package), 2, "--slice-size: '10Q' is no size"},
        {"cab -o x.cab --slice-size 1K " + Quote(package), 2, "--slice-size must be at least 64K"},
        {"-o", 2, "option '-o' needs a value"},
        {"cab " + Quote(package), 2, "-o OUT.CAB is required"},
        {"cab -o x.cab --stub s " + Quote(package), 2, "unknown option '--stub'"},
        {"inspect", 2, "exactly one installer file"},
        {"--stub " + Quote(stub) + " " + Quote(package + "/nothing"), 1, "is not a package folder"},
        {"cab -o " + Quote(TestFilePath("x.cab")) + " " + Quote(package + "/nothing"), 1, "is not a folder"},
        {"--stub " + Quote(package + "/cfg/props.xml") + " -o " + Quote(TestFilePath("x.exe")) + " " + Quote(package), 1,
         "props.xml' is not a Windows executable"},
    };
    for (const Case& c : cases) {
        tooltest::CommandResult run = Mk(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.arguments << ": " << run.err;
    }
    tooltest::CommandResult help = Mk("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: mksetup", 0), 0u) << help.out;
}

// The folders of a cabinet at offset in path, as (entry count) per folder.
std::vector<size_t> EntriesPerFolder(const std::string& path, int64_t offset = 0) {
    std::vector<size_t> counts;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return counts;
    CabinetListing listing;
    std::string error;
    EXPECT_TRUE(ListCabinet(file, offset, listing, error)) << error;
    std::fclose(file);
    counts.resize(listing.folders.size());
    for (const ListedEntry& entry : listing.entries) counts[entry.folder]++;
    return counts;
}

// --level, --folder-size and --threads reach the cabinet, of `cab` and of an installer alike:
// the folder size splits the files into folders at file boundaries, the thread count changes no
// byte, and the level changes the bytes.
TEST_F(Mksetup, CabinetOptionsReachTheCabinet) {
    Put("files/a.bin", tooltest::RepetitiveBytes(700000));
    Put("files/b.bin", tooltest::RandomBytes(700000, 8));
    const std::string files = Quote(package + "/files");
    auto cab = [&](const std::string& name, const std::string& options) {
        const std::string path = TestFilePath(name);
        tooltest::CommandResult run = Mk("cab -o " + Quote(path) + " " + options + " " + files);
        EXPECT_EQ(run.exitCode, 0) << options << ": " << run.err;
        EXPECT_EQ(run.err, "") << options;
        return path;
    };
    // a.bin (700000 bytes) fills most of a megabyte; b.bin and the two small files the next.
    const std::string one = cab("one.cab", "--compress lzx:16 --folder-size 1 --threads 1");
    const std::string two = cab("two.cab", "--compress lzx:16 --folder-size 1 --threads 2");
    EXPECT_EQ(EntriesPerFolder(one), (std::vector<size_t>{1, 3}));
    EXPECT_TRUE(ReadTestFile(one) == ReadTestFile(two));
    EXPECT_EQ(EntriesPerFolder(cab("whole.cab", "--compress lzx:16 --folder-size 0")), (std::vector<size_t>{4}));
    EXPECT_EQ(EntriesPerFolder(cab("default.cab", "--compress quantum:12")), (std::vector<size_t>{4}));

    const std::string fast = ReadTestFile(cab("fast.cab", "--level 1"));
    const std::string small = ReadTestFile(cab("small.cab", "--level=9"));
    EXPECT_LT(small.size(), fast.size());
    const std::string level = std::to_string(cabwriter::DefaultLevel(cab::MethodMszip));
    EXPECT_TRUE(ReadTestFile(cab("default.cab", "--compress mszip --level " + level)) == ReadTestFile(cab("plain.cab", "")))
        << "level " << level << " is MSZIP's default";

    const std::string setup = TestFilePath("folders.exe");
    tooltest::CommandResult run = Build(setup, "--compress lzx:16 --folder-size 1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<PayloadRecord> records = RecordsInFileOrder(setup);
    ASSERT_GE(records.size(), 2u);
    // cfg\ (7 small files) and files\a.bin, then the rest.
    EXPECT_EQ(EntriesPerFolder(setup, records[1].offset), (std::vector<size_t>{8, 3}));
}

// The progress line is for a person at a terminal: through `script`, which gives mksetup a
// pseudo-terminal, it is drawn and ends at 100% with a rate; with stderr in a pipe (every other
// test) nothing of it is written.
TEST_F(Mksetup, ProgressLineOnATerminalOnly) {
    if (!tooltest::HaveProgram("script")) GTEST_SKIP() << "script (util-linux) is not installed";
    const std::string cab = TestFilePath("progress.cab");
    const std::string command = Quote(MKSETUP_PATH) + " cab -o " + Quote(cab) + " " + Quote(package + "/files");
    tooltest::CommandResult piped = RunCommand(command);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    tooltest::CommandResult terminal = RunCommand("script -qec " + Quote(command) + " /dev/null </dev/null");
    ASSERT_EQ(terminal.exitCode, 0) << terminal.out << terminal.err;
    EXPECT_NE(terminal.out.find("\rmksetup: [####################] 100%"), std::string::npos) << terminal.out;
    EXPECT_NE(terminal.out.find(" MB/s"), std::string::npos) << terminal.out;
}

TEST(ProgressLine, FieldsKeepTheirWidth) {
    struct Case {
        uint64_t done, total;
        double seconds;
        const char* line;
    };
    const uint64_t MB = uint64_t(1) << 20;
    const Case cases[] = {
        {0, 300 * MB, 0, "mksetup: [                    ]   0%      0.0 of 300.0 MB  "},
        {150 * MB, 300 * MB, 6, "mksetup: [##########          ]  50%    150.0 of 300.0 MB    25.0 MB/s"},
        {300 * MB, 300 * MB, 12, "mksetup: [####################] 100%    300.0 of 300.0 MB    25.0 MB/s"},
        {400 * MB, 300 * MB, 12, "mksetup: [####################] 100%    300.0 of 300.0 MB    25.0 MB/s"},
        {0, 0, 1, "mksetup: [####################] 100%      0.0 of 0.0 MB     0.0 MB/s"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatProgress(c.done, c.total, c.seconds), c.line);
}

}  // namespace

namespace {

// The entry names of the installer's cabinet and the bytes of one entry.
std::vector<std::string> CabinetNames(const std::string& setup) {
    std::vector<PayloadRecord> records = RecordsInFileOrder(setup);
    std::vector<std::string> names;
    if (records.size() < 2) return names;
    std::FILE* file = std::fopen(setup.c_str(), "rb");
    CabinetListing listing;
    std::string error;
    EXPECT_TRUE(ListCabinet(file, records[1].offset, listing, error)) << error;
    std::fclose(file);
    for (const ListedEntry& entry : listing.entries) names.push_back(entry.name);
    return names;
}

// --uninstaller packs the uninstall.exe of the stub's folder as files\uninstall.exe, and only one
// built for the stub's processor; a package that has its own is refused rather than overwritten.
TEST_F(Mksetup, UninstallerFromTheStubsFolder) {
    std::string folder = TestFilePath("bin");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string stub32 = folder + "/setup-stub.exe", setup = TestFilePath("setup.exe");
    std::remove(setup.c_str());
    WriteBytes(stub32, fakepe::Image(PeMachineI386, 1500, 6));
    std::string build = "-o " + Quote(setup) + " --stub " + Quote(stub32) + " --uninstaller " + Quote(package);

    tooltest::CommandResult run = Mk(build);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the uninstaller '" + folder + "/uninstall.exe' is missing or unreadable"), std::string::npos) << run.err;
    WriteBytes(folder + "/uninstall.exe", fakepe::Image(PeMachineAmd64, 700, 7));
    run = Mk(build);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("uninstall.exe' is built for x64, not x86"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(setup));

    WriteBytes(folder + "/uninstall.exe", fakepe::Image(PeMachineI386, 700, 7));
    run = Mk(build);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> names = CabinetNames(setup);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"files\\data\\level.txt", "files\\game.exe", "files\\uninstall.exe"}));
    // Stored, the entry's bytes stand in the installer as they are.
    ASSERT_EQ(Mk(build + " --compress none").exitCode, 0);
    EXPECT_NE(ReadTestFile(setup).find(ReadTestFile(folder + "/uninstall.exe")), std::string::npos);

    Put("files/Uninstall.EXE", "the package's own");
    run = Mk(build);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the package has its own files\\uninstall.exe"), std::string::npos) << run.err;
    std::filesystem::remove_all(folder);
}

}  // namespace
