// `mksetup winget`: the manifest names the Add/Remove Programs entry the installer will write
// (its defines taken from props.xml, defines.xml and the attached texts, in the installer's
// order, and expanded), carries the whole file's SHA-256, the stub's processor, the installer's
// switches and every failing exit code; it refuses what winget could not install from one
// address; and what it prints is a manifest that winget's published schema accepts, its quoted
// texts read back by a YAML parser as they were meant.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <utility>

#include "config/setup_switches.h"
#include "payload/pe_image.h"
#include "payload/sha256.h"
#include "tests/common/fake_pe.h"
#include "tests/common/test_files.h"
#include "tests/tools/mksetup_fixture.h"
#include "tests/tools/tool_test_support.h"
#include "tools/mksetup/winget_fields.h"
#include "tools/mksetup/winget_manifest.h"
#include "tools/mksetup/yaml_scalar.h"

namespace {

using tooltest::Quote;
using tooltest::RunCommand;

// Debian's python3, which sees Debian's python3-yaml and python3-jsonschema (a python3 of pyenv
// earlier on PATH would not).
const std::string Python = "/usr/bin/python3";
const std::string Checker = std::string(SOURCE_DIR) + "/tests/tools/winget_manifest_check.py";
const std::string Schema =
    std::string(SOURCE_DIR) + "/tests/tools/data/manifest.installer." + WingetManifestVersion + ".json";
const std::string Url = "https://example.com/games/setup.exe";

bool HavePythonYamlAndJsonSchema() {
    return RunCommand(Quote(Python) + " -c 'import jsonschema, yaml'").exitCode == 0;
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// The checker's exit code and its line for each field asked for.
struct CheckedDocument {
    int exitCode = -1;
    std::vector<std::string> fields;
    std::string out;
};

CheckedDocument CheckDocument(const std::string& yaml, const std::vector<std::string>& fields, bool validate = true) {
    std::string command = Quote(Python) + " " + Quote(Checker) + " " + Quote(validate ? Schema : "-") + " " +
                          Quote(WriteTestFile("manifest.yaml", yaml));
    for (const std::string& field : fields) command += " " + Quote(field);
    tooltest::CommandResult run = RunCommand(command);
    CheckedDocument checked;
    checked.exitCode = run.exitCode;
    checked.out = run.out + run.err;
    size_t start = 0;
    for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        checked.fields.push_back(run.out.substr(start, end - start));
    }
    return checked;
}

std::string Define(const std::string& name, const std::string& value) {
    return "  <Define><Name>" + name + "</Name><Value>" + value + "</Value></Define>\n";
}

std::string DefinesDocument(const std::string& defines) { return "<Defines>\n" + defines + "</Defines>\n"; }

// The upper-case SHA-256 of a whole file, by sha256sum where it is installed.
std::string FileSha256(const std::string& path) {
    std::string hex;
    if (tooltest::HaveProgram("sha256sum")) {
        hex = RunCommand("sha256sum " + Quote(path)).out.substr(0, 64);
    } else {
        const std::string bytes = ReadTestFile(path);
        Sha256 hash;
        Sha256Begin(hash);
        Sha256Update(hash, bytes.data(), bytes.size());
        hex = Sha256Hex(Sha256End(hash));
    }
    for (char& c : hex) c = char(std::toupper((unsigned char)c));
    return hex;
}

class Winget : public Mksetup {
protected:
    // Builds the package with the extra options and runs `mksetup winget` on the installer.
    tooltest::CommandResult Manifest(const std::string& wingetOptions, const std::string& buildOptions = "") {
        const std::string setup = TestFilePath("setup.exe");
        tooltest::CommandResult built = Build(setup, buildOptions);
        EXPECT_EQ(built.exitCode, 0) << built.err;
        return Mk("winget --id Zel.Test --url " + Quote(Url) + " " + wingetOptions + " " + Quote(setup));
    }
};

TEST_F(Winget, ManifestDescribesTheInstaller) {
    Put("cfg/defines.xml", DefinesDocument(Define("InstallName", "Zel Test") + Define("AppVersion", "1.2") +
                                           Define("AppPublisher", "Zel Games")));
    const std::string stub64 = WriteTestFile("stub64.exe", fakepe::Image(PeMachineAmd64, 2500, 4));
    const std::string setup = TestFilePath("setup.exe");
    for (const auto& [stubPath, architecture] : {std::pair{stub, "x86"}, std::pair{stub64, "x64"}}) {
        ASSERT_EQ(Mk("-o " + Quote(setup) + " --stub " + Quote(stubPath) + " " + Quote(package)).exitCode, 0);
        tooltest::CommandResult run = Mk("winget --id Zel.Test --url " + Quote(Url) + " " + Quote(setup));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string& yaml = run.out;
        for (const std::string& expected : {
                 std::string("\nPackageIdentifier: \"Zel.Test\"\nPackageVersion: \"1.2\"\n"),
                 std::string("\nProductCode: \"Zel Test\"\n"),
                 std::string("AppsAndFeaturesEntries:\n  - DisplayName: \"Zel Test\"\n    Publisher: \"Zel Games\"\n"
                             "    DisplayVersion: \"1.2\"\n    ProductCode: \"Zel Test\"\n"),
                 std::string("Installers:\n  - Architecture: \"") + architecture + "\"\n    InstallerUrl: \"" + Url +
                     "\"\n    InstallerSha256: \"" + FileSha256(setup) + "\"\n",
                 std::string("\nManifestVersion: \"") + WingetManifestVersion + "\"\n",
             }) {
            EXPECT_NE(yaml.find(expected), std::string::npos) << expected << "\n" << yaml;
        }
        // Every code the installer fails with, with its response; winget takes 0 as success.
        for (size_t i = 0; i < ExitCodeMeaningCount; ++i) {
            const ExitCodeMeaning& meaning = ExitCodeMeanings[i];
            if (meaning.code == 0) continue;
            ASSERT_NE(meaning.wingetResponse, nullptr) << meaning.code;
            const std::string entry = "  - InstallerReturnCode: " + std::to_string(meaning.code) +
                                      "\n    ReturnResponse: \"" + meaning.wingetResponse + "\"\n";
            EXPECT_NE(yaml.find(entry), std::string::npos) << entry << yaml;
        }
        EXPECT_EQ(yaml.find("InstallerReturnCode: 0\n"), std::string::npos) << yaml;
    }
}

// The installer starts with InstallName "This Program", copies props.xml's strings into its
// defines, reads defines.xml over them, then each attached defines text in order; every value is
// expanded when it is used.
TEST_F(Winget, DefinesComeAsTheInstallerLoadsThem) {
    Put("cfg/props.xml", "<Properties>\n"
                         "  <String id=\"AppPublisher\">Props %Studio%</String>\n"
                         "  <String id=\"InstallName\">props name</String>\n"
                         "</Properties>\n");
    Put("cfg/defines.xml", DefinesDocument(Define("InstallName", "%Studio% %Game%") + Define("Studio", "Zel") +
                                           Define("Game", "Quest") + Define("AppVersion", "0.9")));
    const std::string first = WriteTestFile("first.xml", DefinesDocument(Define("AppVersion", "%Major%.0") + Define("Major", "1")));
    const std::string second = WriteTestFile("second.xml", DefinesDocument(Define("Major", "2")));
    tooltest::CommandResult run = Manifest("", "--defines " + Quote(first) + " --defines " + Quote(second));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\nPackageVersion: \"2.0\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nProductCode: \"Zel Quest\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("    Publisher: \"Props Zel\"\n    DisplayVersion: \"2.0\"\n"), std::string::npos) << run.out;

    // --version names the package's version; the entry keeps the one the installer registers.
    run = Manifest("--version 2.0.1-beta", "--defines " + Quote(first) + " --defines " + Quote(second));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\nPackageVersion: \"2.0.1-beta\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("    DisplayVersion: \"2.0\"\n"), std::string::npos) << run.out;

    // Without InstallName the entry is "This Program", as the installer names it: said, not refused.
    // Without AppPublisher and AppVersion the entry has neither.
    Put("cfg/props.xml", AllTexts());
    Put("cfg/defines.xml", DefinesXml);
    run = Manifest("--version 1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\nProductCode: \"This Program\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  - DisplayName: \"This Program\"\n    ProductCode: \"This Program\"\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("warning: '" + TestFilePath("setup.exe") + "' does not define InstallName"), std::string::npos)
        << run.err;
}

// An installer as mksetup writes one, but of any cabinet entries and defines texts: documents
// that mksetup's own check would refuse to pack.
std::string HandMadeInstaller(const std::string& name, const std::vector<cabwriter::CabinetEntry>& entries,
                              const std::vector<std::string>& definesTexts) {
    std::string bytes = fakepe::Image(PeMachineI386, 2000, 3);
    auto close = [&](size_t start, PayloadRecordType type) {
        const auto trailer = PayloadTrailer(uint32_t(bytes.size() - start), type);
        bytes.append(trailer.begin(), trailer.end());
    };
    close(0, StubRecord);
    size_t start = bytes.size();
    bytes += ReadTestFile(tooltest::WriteTestCabinet(entries, cabwriter::CabinetOptions(), name + ".cab"));
    close(start, CabinetRecord);
    for (const std::string& text : definesTexts) {
        start = bytes.size();
        bytes += text;
        close(start, DefinesRecord);
    }
    return WriteTestFile(name + ".exe", bytes);
}

std::vector<cabwriter::CabinetEntry> ConfigurationEntries(const std::string& installXml) {
    return {tooltest::MemoryEntry("cfg\\defines.xml", DefinesDocument(Define("AppVersion", "1"))),
            tooltest::MemoryEntry("cfg\\install.xml", installXml), tooltest::MemoryEntry("cfg\\props.xml", AllTexts())};
}

// Each refusal prints nothing on stdout and one message on stderr; usage errors exit with 2, the
// others with 1. The folder cfg\ is unpacked into is gone again, whatever happened.
TEST_F(Winget, Refusals) {
    const std::string scratch = TestFilePath("tmp");
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    const std::string setup = TestFilePath("setup.exe");
    Put("cfg/defines.xml", DefinesDocument(Define("AppVersion", "1.0")));
    ASSERT_EQ(Build(setup).exitCode, 0);
    const std::string args = "--id Zel.Test --url " + Quote(Url) + " ";

    Put("cfg/defines.xml", DefinesXml);
    const std::string versionless = TestFilePath("versionless.exe");
    ASSERT_EQ(Build(versionless).exitCode, 0);
    Put("cfg/defines.xml", DefinesDocument(Define("AppVersion", "1/2")));
    const std::string slashed = TestFilePath("slashed.exe");
    ASSERT_EQ(Build(slashed).exitCode, 0);
    Put("cfg/defines.xml", DefinesDocument(Define("InstallName", "%Nothing%") + Define("AppVersion", "1")));
    const std::string nameless = TestFilePath("nameless.exe");
    ASSERT_EQ(Build(nameless).exitCode, 0);

    const std::string sliced = TestFilePath("sliced") + "/setup.exe";
    std::filesystem::create_directories(TestFilePath("sliced"));
    Put("cfg/defines.xml", DefinesDocument(Define("AppVersion", "1.0")));
    Put("files/movie.bin", tooltest::RandomBytes(300000, 12));
    ASSERT_EQ(Build(sliced, "--slice-size 160K").exitCode, 0);

    const std::string brokenInstall =
        HandMadeInstaller("install", ConfigurationEntries("<InstallConfig>\n\n<Bogus/>\n</InstallConfig>\n"), {});
    const std::string brokenAttached =
        HandMadeInstaller("attached", ConfigurationEntries(InstallXml), {"<Defines>\n<Oops/>\n</Defines>"});
    const std::string noConfiguration = HandMadeInstaller("nocfg", {tooltest::MemoryEntry("files\\game.exe", "game")}, {});

    struct Case {
        std::string arguments;
        int exitCode;
        std::string said;  // a part of stderr
    };
    const Case cases[] = {
        {"--id Zel --url " + Quote(Url) + " " + Quote(setup), 2, "--id 'Zel' is no package identifier"},
        {"--id 'Zel.My Game' --url " + Quote(Url) + " " + Quote(setup), 2, "is no package identifier"},
        {"--id Zel.Test --url ftp://example.com/setup.exe " + Quote(setup), 2, "is no download address"},
        {args + "--version 1:2 " + Quote(setup), 2, "--version '1:2' is no package version"},
        {"--url " + Quote(Url) + " " + Quote(setup), 2, "--id ID is required"},
        {"--id Zel.Test " + Quote(setup), 2, "--url URL is required"},
        {args, 2, "give exactly one installer file"},
        {args + "-o x.exe " + Quote(setup), 2, "unknown option '-o'"},
        {args + Quote(versionless), 1, "defines no AppVersion; give the package's version with --version"},
        {args + Quote(slashed), 1, "AppVersion: '1/2' is no package version"},
        {args + Quote(nameless), 1, "InstallName is empty"},
        {args + Quote(sliced), 1, "data files beside it (setup-01.bin, ...), and winget downloads one file"},
        {args + Quote(stub), 1, "is not an installer: no payload with a cabinet follows its program image"},
        {args + Quote(package + "/cfg/props.xml"), 1, "is not an installer: it is no Windows program"},
        {args + Quote(TestFilePath("missing.exe")), 1, "cannot open '"},
        {args + Quote(brokenInstall), 1, "Invalid Section 'Bogus' on Line 3 in File 'cfg\\install.xml'"},
        {args + Quote(brokenAttached), 1, "Attached Defines: Invalid Section 'Oops' on Line 2"},
        {args + Quote(noConfiguration), 1, "Unable to open file cfg\\props.xml"},
    };
    for (const Case& c : cases) {
        tooltest::CommandResult run = RunCommand("TMPDIR=" + Quote(scratch) + " " + Quote(MKSETUP_PATH) + " winget " + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
    }
    ASSERT_EQ(RunCommand("TMPDIR=" + Quote(scratch) + " " + Quote(MKSETUP_PATH) + " winget " + args + Quote(setup)).exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_empty(scratch));
    std::filesystem::remove_all(scratch);
    std::filesystem::remove_all(TestFilePath("sliced"));

    tooltest::CommandResult usage = Mk("--help");
    EXPECT_NE(usage.out.find("mksetup winget --id ID --url URL [--version V] SETUP.EXE"), std::string::npos) << usage.out;
}

// Names with the characters YAML gives a meaning to, and a game name in the installer's code
// page: the manifest passes winget's schema, and a YAML parser reads back each text as the
// installer registers it.
TEST_F(Winget, ManifestPassesTheSchema) {
    if (!HavePythonYamlAndJsonSchema()) GTEST_SKIP() << Python << " has no yaml or jsonschema module";
    const std::string name = "Zel: \"Caf\xE9\x99\" #1 \\ 'quoted' &amp; more";
    const std::string registered = "Zel: \"Caf\xC3\xA9\xE2\x84\xA2\" #1 \\ 'quoted' & more";
    Put("cfg/defines.xml", DefinesDocument(Define("InstallName", name) + Define("AppVersion", "1.0 #beta 'x'") +
                                           Define("AppPublisher", "- Zel [Games] {Ltd}, %Team%") +
                                           Define("Team", "yes")));
    const std::string url = "https://example.com/a b/setup.exe?name=Zel%20Quest#\"x\"";
    const std::string setup = TestFilePath("setup.exe");
    ASSERT_EQ(Build(setup).exitCode, 0);
    tooltest::CommandResult run = Mk("winget --id Zel.Quest --url " + Quote(url) + " " + Quote(setup));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::vector<std::pair<std::string, std::string>> fields = {
        {"ProductCode", registered},
        {"AppsAndFeaturesEntries/0/DisplayName", registered},
        {"AppsAndFeaturesEntries/0/Publisher", "- Zel [Games] {Ltd}, yes"},
        {"PackageVersion", "1.0 #beta 'x'"},
        {"Installers/0/InstallerUrl", url},
        {"InstallerSwitches/Silent", SilentSwitch},
        {"InstallerSwitches/SilentWithProgress", SilentWithProgressSwitch},
        {"InstallerSwitches/InstallLocation", InstallLocationSwitch},
        {"InstallerSwitches/Log", LogSwitch},
    };
    std::vector<std::string> paths;
    for (const auto& field : fields) paths.push_back(field.first);
    CheckedDocument checked = CheckDocument(run.out, paths);
    ASSERT_EQ(checked.exitCode, 0) << checked.out << run.out;
    ASSERT_EQ(checked.fields.size(), fields.size()) << checked.out;
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(checked.fields[i], Hex(fields[i].second)) << fields[i].first;

    // The least an installer gives: no publisher, no version of its own.
    Put("cfg/defines.xml", DefinesDocument(Define("InstallName", "Zel")));
    ASSERT_EQ(Build(setup).exitCode, 0);
    run = Mk("winget --id Zel.Quest --url " + Quote(url) + " --version 3 " + Quote(setup));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    checked = CheckDocument(run.out, {"AppsAndFeaturesEntries/0/Publisher", "PackageVersion"});
    EXPECT_EQ(checked.exitCode, 0) << checked.out;
    EXPECT_EQ(checked.fields, (std::vector<std::string>{"missing", Hex("3")}));

    // The schema is what decides here: it refuses a return code of 0.
    std::string zero = run.out;
    zero.replace(zero.find("InstallerReturnCode: 2\n"), 23, "InstallerReturnCode: 0\n");
    EXPECT_EQ(CheckDocument(zero, {}).exitCode, 1);
}

// A package of several languages gets an installer entry per language: the same file, winget's
// locale of the language, and /LANG as the custom switch; the schema takes it.
TEST_F(Winget, AnInstallerEntryPerLanguage) {
    Put("cfg/defines.xml", DefinesDocument(Define("InstallName", "Zel") + Define("AppVersion", "1.0")));
    std::filesystem::create_directories(package + "/cfg/lang/zh-Hant");
    std::filesystem::create_directories(package + "/cfg/lang/de");
    Put("cfg/lang/zh-Hant/props.xml", AllTexts());
    Put("cfg/lang/de/props.xml", AllTexts());
    tooltest::CommandResult run = Manifest("");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string installers;
    for (const auto& [locale, tag] : {std::pair{"en-US", "en"}, std::pair{"de-DE", "de"}, std::pair{"zh-TW", "zh-Hant"}}) {
        installers += std::string("  - Architecture: \"x86\"\n    InstallerLocale: \"") + locale + "\"\n    InstallerUrl: \"" +
                      Url + "\"\n    InstallerSha256: \"" + FileSha256(TestFilePath("setup.exe")) +
                      "\"\n    InstallerSwitches:\n      Custom: \"/LANG=" + tag + "\"\n";
    }
    EXPECT_NE(run.out.find("\nInstallers:\n" + installers + "ManifestType:"), std::string::npos) << run.out;
    if (!HavePythonYamlAndJsonSchema()) GTEST_SKIP() << Python << " has no yaml or jsonschema module";
    CheckedDocument checked = CheckDocument(run.out, {"Installers/2/InstallerLocale", "InstallerSwitches/Silent"});
    EXPECT_EQ(checked.exitCode, 0) << checked.out;
    EXPECT_EQ(checked.fields, (std::vector<std::string>{Hex("zh-TW"), Hex(SilentSwitch)}));
}

// What YAML would read as something else, or not at all, if it were not quoted and escaped.
TEST(YamlQuoted, ReadsBackAsTheText) {
    if (!HavePythonYamlAndJsonSchema()) GTEST_SKIP() << Python << " has no yaml or jsonschema module";
    const std::vector<std::string> texts = {
        "", "yes", "~", "null", "1e5", "0x1F", "012", "- item", "[a, b]", "{a: b}", "key: value", "a #comment",
        "#start", "'single'", "\"double\"", "back\\slash\\", "  spaced  ", "tab\there", "line\nbreak", "\r",
        std::string("nul\0byte", 8), "\x01\x1F\x7F", "C1 \xC2\x80\xC2\x85\xC2\x9F", "\xE2\x80\xA8\xE2\x80\xA9",
        "caf\xC3\xA9 \xE2\x84\xA2", "* alias & anchor ! tag % | > @ `",
    };
    std::string yaml;
    std::vector<std::string> keys;
    for (size_t i = 0; i < texts.size(); ++i) {
        keys.push_back("k" + std::to_string(i));
        yaml += keys.back() + ": " + YamlQuoted(texts[i]) + "\n";
    }
    CheckedDocument checked = CheckDocument(yaml, keys, false);
    ASSERT_EQ(checked.exitCode, 0) << checked.out << yaml;
    ASSERT_EQ(checked.fields.size(), texts.size()) << checked.out;
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(checked.fields[i], Hex(texts[i])) << YamlQuoted(texts[i]);
}

TEST(WingetFields, PackageIdentifierFollowsTheSchema) {
    const std::string part32(32, 'a');
    const std::string wide32 = [] {
        std::string text;
        for (int i = 0; i < 32; ++i) text += "\xC3\xA4";  // 32 characters of two bytes each
        return text;
    }();
    struct Case {
        std::string id;
        bool accepted;
    };
    const Case cases[] = {
        {"Zel.Quest", true},
        {"Zel", false},
        {"a.b.c.d.e.f.g.h", true},
        {"a.b.c.d.e.f.g.h.i", false},
        {"Zel." + part32, true},
        {"Zel." + part32 + "a", false},
        {"Zel." + wide32, true},
        {"Zel..Quest", false},
        {".Zel.Quest", false},
        {"Zel.Quest.", false},
        {"Zel.My Quest", false},
        {"Zel.My\xC2\xA0Quest", false},   // a no-break space
        {"Zel.My\xE3\x80\x80Quest", false},  // an ideographic space
        {"Zel.Quest:2", false},
        {"Zel.Quest/2", false},
        {"Zel.Quest\\2", false},
        {"Zel.Quest\x01", false},
        {"Zel.Quest-2_b+c", true},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(CheckPackageIdentifier(c.id, error), c.accepted) << c.id << ": " << error;
    }
    std::string error;
    std::string longest = part32;
    for (int i = 0; i < 3; ++i) longest += "." + part32;  // 131 characters
    EXPECT_FALSE(CheckPackageIdentifier(longest, error));
    EXPECT_NE(error.find("longer than the 128 characters"), std::string::npos) << error;
}

}  // namespace
