// cabx: the rule that keeps extracted entries inside their folder, and the command itself run
// as a user runs it (exit codes, output of test and list, installers, extraction with a
// prefix, refusals). The command-line cases run the native program and are skipped on Windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/cab/cab_writer.h"
#include "tools/cabx/md5.h"

namespace cabtest {
namespace {

// Md5Hex hashes a whole buffer in one call, while Md5Begin, Md5Update and Md5End hash it piece by
// piece; both must give the same lowercase hex digest, empty input included.
TEST(Md5, KnownDigests) {
    EXPECT_EQ(Md5Hex("", 0), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc", 3), "900150983cd24fb0d6963f7d28e17f72");
    const std::string digits = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    EXPECT_EQ(Md5Hex(digits.data(), digits.size()), "57edf4a22be3c955ac49da2e2107b67a");
    // Fed in uneven pieces: the same digest.
    Md5 md5;
    Md5Begin(md5);
    // The 80 digits go in as eleven pieces of 7 bytes and a last piece of 3, so pieces cross the
    // hash's internal block boundaries at uneven points.
    for (size_t at = 0; at < digits.size(); at += 7) Md5Update(md5, digits.data() + at, std::min<size_t>(7, digits.size() - at));
    EXPECT_EQ(Md5End(md5), "57edf4a22be3c955ac49da2e2107b67a");
}

// Two streams hashed side by side give each stream's own digest, whatever each has hashed
// before (a block boundary or not) and whichever runs out first.
TEST(Md5, PairsGiveEachStreamsOwnDigest) {
    std::string a(1000, 0), b(1000, 0);
    // The two streams get different byte patterns, so a digest that mixed up the two states would
    // not match either expected value.
    for (size_t i = 0; i < a.size(); ++i) a[i] = char(i * 7 + i / 13), b[i] = char(i * 11 + 5);
    // Each case hashes aBefore and bBefore bytes alone first, then passes aSize and bSize bytes to
    // the pair call; for example {64, 300, 70, 300} starts one stream on a block boundary and the
    // other six bytes past one, and {5, 0, 0, 200} gives the pair call an empty first stream.
    const struct {
        size_t aBefore, aSize, bBefore, bSize;
    } cases[] = {{0, 640, 0, 640}, {0, 640, 0, 100}, {0, 63, 0, 900}, {13, 500, 0, 700}, {64, 300, 70, 300},
                 {5, 0, 0, 200}, {0, 1000, 63, 937}};
    for (const auto& c : cases) {
        Md5 first, second;
        Md5Begin(first);
        Md5Begin(second);
        Md5Update(first, a.data(), c.aBefore);
        Md5Update(second, b.data(), c.bBefore);
        const uint8_t* aData = reinterpret_cast<const uint8_t*>(a.data()) + c.aBefore;
        const uint8_t* bData = reinterpret_cast<const uint8_t*>(b.data()) + c.bBefore;
        size_t aLeft = c.aSize, bLeft = c.bSize;
        // The pair call moves aData and bData forward and lowers aLeft and bLeft by what it used;
        // it is expected to stop once either stream is used up, and the single updates below hash
        // whatever is left.
        Md5UpdatePair(first, aData, aLeft, second, bData, bLeft);
        EXPECT_TRUE(aLeft == 0 || bLeft == 0) << c.aBefore << " " << c.aSize;
        Md5Update(first, aData, aLeft);
        Md5Update(second, bData, bLeft);
        EXPECT_EQ(Md5End(first), Md5Hex(a.data(), c.aBefore + c.aSize)) << c.aBefore << " " << c.aSize;
        EXPECT_EQ(Md5End(second), Md5Hex(b.data(), c.bBefore + c.bSize)) << c.bBefore << " " << c.bSize;
    }
}

#ifndef _WIN32

// The exit status of one cabx run, with everything it wrote to stdout and stderr.
struct Result {
    int exitCode;
    std::string out, err;
};

// A file that cannot be opened reads as an empty string, so a missing output compares unequal
// instead of throwing.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CabxCommand : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the name of the new, unique
    // folder.
    void SetUp() override {
        char pattern[] = "/tmp/cabx-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // Write permission is given back first, so rm -rf can also remove anything a test left
    // read-only.
    void TearDown() override { std::system(("chmod -R u+w '" + dir_ + "'; rm -rf '" + dir_ + "'").c_str()); }

    // Runs cabx from inside the test folder, so relative names such as out resolve there;
    // CABX_PATH is a string literal joined to the command at compile time, and WEXITSTATUS takes
    // the program's exit code from the status that system returns.
    Result Cabx(const std::string& args) {
        const std::string command = "cd '" + dir_ + "' && '" CABX_PATH "' " + args + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        return {WEXITSTATUS(status), ReadAll(dir_ + "/out.txt"), ReadAll(dir_ + "/err.txt")};
    }
    void Write(const std::string& name, const Bytes& bytes) {
        std::ofstream out(dir_ + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string dir_;
};

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// What a shell command prints.
std::string RunText(const std::string& command) {
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

CabinetSpec SampleCabinet() {
    return StoredCabinet({{"cfg\\readme.txt", Text("hello\n")}, {"files\\game\\run.exe", Text("MZ game")}});
}

TEST_F(CabxCommand, UsageErrorsAndHelp) {
    // Each of these is a usage error and must exit 2: no command, an unknown command, test without
    // a file, an option that list rejects, and -d without a value.
    EXPECT_EQ(Cabx("").exitCode, 2);
    EXPECT_EQ(Cabx("frobnicate x.cab").exitCode, 2);
    EXPECT_EQ(Cabx("test").exitCode, 2);
    EXPECT_EQ(Cabx("list -d x a.cab").exitCode, 2);
    EXPECT_EQ(Cabx("extract -d").exitCode, 2);
    const Result help = Cabx("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("cabx extract [-d DIR] [-p PREFIX] FILE"), std::string::npos);
}

TEST_F(CabxCommand, TestPrintsDigestAndNameOfEveryEntry) {
    Write("s.cab", BuildCabinet(SampleCabinet()));
    const Result r = Cabx("test s.cab");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Each entry prints one line, its MD5 digest, two spaces and its name, in list order.
    EXPECT_EQ(r.out, Md5Hex("hello\n", 6) + "  cfg\\readme.txt\n" + Md5Hex("MZ game", 7) + "  files\\game\\run.exe\n");
}

TEST_F(CabxCommand, ListShowsSizeDateTimeAttributesAndName) {
    CabinetSpec layout = SampleCabinet();
    // 0x61 on the second entry has to list as r--ax, while the first entry keeps its default
    // attributes and lists as ---a-.
    layout.files[1].attribs = 0x61;
    Write("s.cab", BuildCabinet(layout));
    const Result r = Cabx("list s.cab");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "         6  2025-01-01 12:00:00  ---a-  cfg\\readme.txt\n"
                     "         7  2025-01-01 12:00:00  r--ax  files\\game\\run.exe\n");
}

TEST_F(CabxCommand, FindsTheCabinetInAnInstaller) {
    // Program image, its length and type 2; the cabinet, its length and type 1.
    ByteWriter file;
    const Bytes image(3000, 0x90);
    file.Append(image);
    file.U32(static_cast<uint32_t>(image.size()));
    file.U32(2);
    const Bytes cabinet = BuildCabinet(SampleCabinet());
    file.Append(cabinet);
    file.U32(static_cast<uint32_t>(cabinet.size()));
    file.U32(1);
    Write("setup.exe", file.bytes);
    // The cabinet is reached through the length and type records that follow each part of the
    // file; a digest of one entry in the output shows it was found and read.
    const Result r = Cabx("test setup.exe");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(Md5Hex("MZ game", 7)), std::string::npos);
}

TEST_F(CabxCommand, ExtractWritesEntriesUnderThePrefixWithoutIt) {
    Write("s.cab", BuildCabinet(SampleCabinet()));
    const Result r = Cabx("extract -d out -p files\\\\ s.cab");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadAll(dir_ + "/out/game/run.exe"), "MZ game");
    EXPECT_FALSE(std::ifstream(dir_ + "/out/readme.txt").good());
    EXPECT_FALSE(std::ifstream(dir_ + "/out/cfg/readme.txt").good());
}

TEST_F(CabxCommand, FailuresNameTheErrorAndExit1) {
    Write("escape.cab", BuildCabinet(StoredCabinet({{"..\\..\\evil", Text("x")}})));
    CabinetSpec damaged = SampleCabinet();
    // Flipping a bit of the first block's checksum makes the data fail its check.
    damaged.folders[0].blocks[0].checksumXor = 1;
    Write("damaged.cab", BuildCabinet(damaged));
    Write("text.txt", Text("just some text, not a cabinet"));
    CabinetSpec set = SampleCabinet();
    set.hasNext = true;
    set.nextCabinet = "missing.cab";
    set.folders[0].blocks[0].uncompressed = 0;  // continues in the missing cabinet
    Write("set.cab", BuildCabinet(set));

    struct Case {
        const char* args;
        const char* error;
    } cases[] = {
        {"extract -d out escape.cab", "UnsafeEntryName"},
        {"test damaged.cab", "CorruptCabinet"},
        {"test text.txt", "NotACabinet"},
        {"test nothing-here.cab", "NotACabinet"},
        {"test set.cab", "CabinetNotFound"},
    };
    // Every failure exits 1, and stderr starts with "cabx: ", the error's name and ": ".
    for (const Case& c : cases) {
        const Result r = Cabx(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_EQ(r.err.rfind(std::string("cabx: ") + c.error + ": ", 0), 0u) << c.args << ": " << r.err;
    }
    // From out, the entry ..\..\evil would land two levels up, which is the parent of the test
    // folder; nothing may be written there.
    EXPECT_FALSE(std::ifstream(dir_ + "/../evil").good());
}

// Names read as the cabinet says: flagged UTF-8 as they are, unflagged as Windows-1252; list,
// test and extract give the same UTF-8 name, and extract writes the file under it.
TEST_F(CabxCommand, NamesAreUtf8WhenFlaggedElseWindows1252) {
    CabinetSpec layout = StoredCabinet({{"caf\xE9.txt", Text("1252")},
                                        {"\xD0\x97\xD0\xB2\xD1\x91\xD0\xB7\xD0\xB4\\\xCE\xA9.txt", Text("utf8")},
                                        {"\xE3\x82\xBB\xE3\x83\xBC\xE3\x83\x96 \xF0\x9F\x8E\xAE.dat", Text("cjk")}});
    // Entries 1 and 2 carry the 0x80 flag, so their names are taken as UTF-8; entry 0 has no flag
    // and is read as Windows-1252, so its name is expected back below in UTF-8 form.
    layout.files[1].attribs = 0x20 | 0x80;
    layout.files[2].attribs = 0x20 | 0x80;
    Write("names.cab", BuildCabinet(layout));
    const std::string names[] = {"caf\xC3\xA9.txt", "\xD0\x97\xD0\xB2\xD1\x91\xD0\xB7\xD0\xB4\\\xCE\xA9.txt",
                                 "\xE3\x82\xBB\xE3\x83\xBC\xE3\x83\x96 \xF0\x9F\x8E\xAE.dat"};
    const Result list = Cabx("list names.cab");
    EXPECT_EQ(list.exitCode, 0) << list.err;
    const Result test = Cabx("test names.cab");
    EXPECT_EQ(test.exitCode, 0) << test.err;
    for (const std::string& name : names) {
        EXPECT_NE(list.out.find("  " + name + "\n"), std::string::npos) << list.out;
        EXPECT_NE(test.out.find("  " + name + "\n"), std::string::npos) << test.out;
    }
    const Result extract = Cabx("extract -d out names.cab");
    EXPECT_EQ(extract.exitCode, 0) << extract.err;
    EXPECT_EQ(ReadAll(dir_ + "/out/caf\xC3\xA9.txt"), "1252");
    // The backslash inside the second name becomes a folder separator on extraction.
    EXPECT_EQ(ReadAll(dir_ + "/out/\xD0\x97\xD0\xB2\xD1\x91\xD0\xB7\xD0\xB4/\xCE\xA9.txt"), "utf8");
    EXPECT_EQ(ReadAll(dir_ + "/out/" + names[2]), "cjk");
}

// A hostile entry after a harmless one: extract names it, exits 1 with the error's name, and
// writes nothing outside the destination and nothing under the hostile name. A name flagged
// UTF-8 that is not fails list and test too.
TEST_F(CabxCommand, HostileNamesAreRefusedAndNothingLeavesTheFolder) {
    const struct {
        const char* name;
        uint16_t attribs;
        const char* error;
        const char* shown;
    } cases[] = {
        {"..\\evil", 0x20, "UnsafeEntryName", "..\\evil"},
        {"a\\..\\..\\evil", 0x20, "UnsafeEntryName", "a\\..\\..\\evil"},
        {"\\evil", 0x20, "UnsafeEntryName", "\\evil"},
        {"/tmp/evil", 0x20, "UnsafeEntryName", "/tmp/evil"},
        {"C:\\evil", 0x20, "UnsafeEntryName", "C:\\evil"},
        {"CON", 0x20, "UnsafeEntryName", "CON"},
        {"sub\\nul.txt", 0x20, "UnsafeEntryName", "sub\\nul.txt"},
        {"what?", 0x20, "UnsafeEntryName", "what?"},
        {"a<b>", 0x20, "UnsafeEntryName", "a<b>"},
        {"trail.", 0x20, "UnsafeEntryName", "trail."},
        {"trail ", 0x20, "UnsafeEntryName", "trail "},
        {"tab\tname", 0x20, "UnsafeEntryName", "tab\\x09name"},
        {"\xC2\x85next", 0xA0, "UnsafeEntryName", "\\xC2\\x85next"},                   // U+0085, a C1 control
        {"d\xE9j\xE0", 0xA0, "InvalidEntryName", "d\\xE9j\\xE0"},                        // flagged, not UTF-8
        {"over\xC0\xAFlong", 0xA0, "InvalidEntryName", "over\\xC0\\xAFlong"},            // an overlong "/"
        {"half\xED\xA0\x80", 0xA0, "InvalidEntryName", "half\\xED\\xA0\\x80"},         // a surrogate half
    };
    // Each case puts a harmless entry first, so extraction has already written something by the
    // time it reaches the refused name.
    for (const auto& c : cases) {
        CabinetSpec layout = StoredCabinet({{"first.txt", Text("fine")}, {c.name, Text("hostile")}});
        layout.files[1].attribs = c.attribs;
        Write("hostile.cab", BuildCabinet(layout));
        // Output left by the previous case is removed so the checks below see only this case's
        // run.
        std::system(("rm -rf '" + dir_ + "/out' '/tmp/evil'").c_str());
        const Result r = Cabx("extract -d out hostile.cab");
        EXPECT_EQ(r.exitCode, 1) << c.shown;
        EXPECT_EQ(r.err.rfind(std::string("cabx: ") + c.error + ": ", 0), 0u) << c.shown << ": " << r.err;
        // The offending name is quoted in the message, with control and invalid bytes written as
        // \xNN escapes, as the shown column gives them.
        EXPECT_NE(r.err.find(std::string("'") + c.shown + "'"), std::string::npos) << r.err;
        EXPECT_FALSE(std::ifstream(dir_ + "/evil").good()) << c.shown;
        EXPECT_FALSE(std::ifstream("/tmp/evil").good()) << c.shown;
        // Only the harmless entry is in the folder.
        EXPECT_EQ(RunText("cd '" + dir_ + "/out' && find . -mindepth 1 | sort"), "./first.txt\n") << c.shown;
        // Only names that are not valid UTF-8 fail as soon as they are read, so list and test must
        // fail too; names that are merely unsafe fail only on extraction.
        if (std::string(c.error) == "InvalidEntryName") {
            for (const char* command : {"list hostile.cab", "test hostile.cab"}) {
                const Result other = Cabx(command);
                EXPECT_EQ(other.exitCode, 1) << command << " " << c.shown;
                EXPECT_EQ(other.err.rfind("cabx: InvalidEntryName: ", 0), 0u) << command << ": " << other.err;
            }
        }
    }
}

// Several folders are decoded side by side; the lines still come in list order, and a failure
// in a later folder prints every line before its entry and nothing after it. Extraction runs
// side by side too: every file written whole, and a failure is reported at its entry.
TEST_F(CabxCommand, FoldersSideBySideKeepTheListOrder) {
    // Entries of folders 0, 1, 0, 2, 1, in that order; folder 2 also holds a second entry.
    const std::vector<std::pair<std::string, uint16_t>> entries = {
        {"a.txt", 0}, {"b.txt", 1}, {"c.txt", 0}, {"d.txt", 2}, {"e.txt", 1}, {"f.txt", 2}};
    CabinetSpec layout;
    std::vector<Bytes> contents(3);
    std::string expected;
    for (const auto& [name, folder] : entries) {
        // Each entry holds its first letter repeated 3000 plus that letter's code times, so a.txt
        // is 3097 bytes of 'a'; different sizes keep the entries from being interchangeable.
        const Bytes text = Text(std::string(3000 + name[0], name[0]));
        // The offset is the folder's length so far, so each entry starts where the previous entry
        // of the same folder ended.
        FileSpec file = File(name, uint32_t(text.size()), uint32_t(contents[folder].size()), folder);
        contents[folder].insert(contents[folder].end(), text.begin(), text.end());
        layout.files.push_back(file);
        expected += Md5Hex(text.data(), text.size()) + "  " + name + "\n";
    }
    for (const Bytes& content : contents) layout.folders.push_back(StoredFolder(content, 1000));
    Write("several.cab", BuildCabinet(layout));
    const Result whole = Cabx("test several.cab");
    EXPECT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_EQ(whole.out, expected);

    // d.txt is the first entry of folder 2 and is 3100 bytes long.
    layout.folders[2].blocks[1].checksumXor = 1;  // inside d.txt
    Write("damaged.cab", BuildCabinet(layout));
    const Result damaged = Cabx("test damaged.cab");
    EXPECT_EQ(damaged.exitCode, 1);
    // An MD5 digest takes 32 hex characters, so cutting 32 characters before "  d.txt" keeps
    // exactly the lines of a.txt, b.txt and c.txt.
    EXPECT_EQ(damaged.out, expected.substr(0, expected.find("  d.txt") - 32));
    EXPECT_EQ(damaged.err.rfind("cabx: CorruptCabinet: ", 0), 0u) << damaged.err;
    EXPECT_NE(damaged.err.find("(entry 'd.txt')"), std::string::npos) << damaged.err;

    const Result extracted = Cabx("extract -d out several.cab");
    EXPECT_EQ(extracted.exitCode, 0) << extracted.err;
    for (const auto& [name, folder] : entries) {
        EXPECT_EQ(ReadAll(dir_ + "/out/" + name), std::string(3000 + name[0], name[0])) << name;
    }
    const Result failed = Cabx("extract -d bad damaged.cab");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err.rfind("cabx: CorruptCabinet: ", 0), 0u) << failed.err;
    EXPECT_NE(failed.err.find("(entry 'd.txt')"), std::string::npos) << failed.err;
    // a.txt comes before the damaged entry, so it must still be written in full when extraction
    // fails.
    EXPECT_EQ(ReadAll(dir_ + "/bad/a.txt"), std::string(3000 + 'a', 'a'));
}

// Entries larger than what a thread keeps before hashing (8 MB), and entries that straddle
// that point, keep their names and digests.
TEST_F(CabxCommand, FoldersSideBySideWithEntriesLargerThanTheBatch) {
    const std::vector<std::tuple<std::string, uint16_t, size_t>> entries = {
        {"big.bin", 0, 9u << 20}, {"b.txt", 1, 3000}, {"c.bin", 0, 3u << 20}, {"d.bin", 1, 5u << 20}, {"e.txt", 0, 10}};
    CabinetSpec layout;
    std::vector<Bytes> contents(2);
    std::string expected;
    uint32_t seed = 1;
    for (const auto& [name, folder, size] : entries) {
        Bytes bytes(size);
        // A fixed linear congruential sequence that starts from seed 1 and keeps bits from 16
        // upward, so the bytes differ from run to run of the loop but are the same on every test
        // run.
        for (uint8_t& byte : bytes) byte = uint8_t((seed = seed * 1103515245 + 12345) >> 16);
        layout.files.push_back(File(name, uint32_t(size), uint32_t(contents[folder].size()), folder));
        contents[folder].insert(contents[folder].end(), bytes.begin(), bytes.end());
        expected += Md5Hex(bytes.data(), bytes.size()) + "  " + name + "\n";
    }
    // Here StoredFolder gets no second argument, unlike the folders in the previous test.
    for (const Bytes& content : contents) layout.folders.push_back(StoredFolder(content));
    Write("large.cab", BuildCabinet(layout));
    const Result r = Cabx("test large.cab");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, expected);
}

#endif  // _WIN32

}  // namespace
}  // namespace cabtest
