// WriteRegistry against Wine's registry: the three value types read back byte for byte, the
// invalid roots, types and keys with their boxes, the Add/Remove Programs entry, and the install
// log lines of the step.
#include <string>
#include <vector>

#include "install/registry.h"
#include "tests/install_win32/install_step_test.h"

namespace {

using RegistryTest = InstallStepTest;

const std::string HklmTestKey = std::string("HKLM\\") + TestKey;
const std::string HkcuTestKey = std::string("HKCU\\") + TestKey;
const std::string UninstallPath = UninstallKeyPath(TestInstallName);
const char BinaryError[] = "Binary formatting error in registry value";

RegValue Value(const std::string& key, int32_t typeNum, const std::string& name, const std::string& value) {
    RegValue regValue;
    regValue.Key = key;
    regValue.TypeNum = typeNum;
    regValue.Name = name;
    regValue.Value = value;
    return regValue;
}

struct ValueCase {
    const char* label;
    int32_t typeNum;
    const char* text;
    DWORD type;                // as read back
    std::string data;          // as read back
    int binaryErrors;          // boxes "Binary formatting error in registry value"
};

const ValueCase ValueCases[] = {
    {"text", 0, "C:\\Games\\Zel", REG_SZ, std::string("C:\\Games\\Zel\0", 13), 0},
    {"text with a variable", 0, "%ZelTestFolder%bin", REG_SZ, std::string("D:\\Zel\\bin\0", 11), 0},
    {"empty text", 0, "", REG_SZ, std::string("\0", 1), 0},
    {"dword 42", 1, "42", REG_DWORD, std::string("\x2A\0\0\0", 4), 0},
    {"dword abc", 1, "abc", REG_DWORD, std::string("\0\0\0\0", 4), 0},
    {"dword -1", 1, "-1", REG_DWORD, "\xFF\xFF\xFF\xFF", 0},
    {"dword leading blanks and trailing text", 1, "  7 apples", REG_DWORD, std::string("\x07\0\0\0", 4), 0},
    {"dword above 32 bits saturates", 1, "4294967296", REG_DWORD, "\xFF\xFF\xFF\x7F", 0},
    {"dword below 32 bits saturates", 1, "-2147483649", REG_DWORD, std::string("\0\0\0\x80", 4), 0},
    {"binary with spaces", 2, "01 FF 7e", REG_BINARY, "\x01\xFF\x7E", 0},
    {"binary without spaces", 2, "01FF7E", REG_BINARY, "\x01\xFF\x7E", 0},
    {"binary odd digit count", 2, "ABC", REG_BINARY, "\xAB", 1},
    {"binary bad digit", 2, "0G 11", REG_BINARY, "\x11", 1},
    {"binary tab inside pairs", 2, "01\t02", REG_BINARY, "\x01", 2},
    {"binary empty", 2, "", REG_BINARY, "", 0},
};

TEST_F(RegistryTest, WritesEachTypeAsTheRegistryReadsItBack) {
    Defines().Set("ZelTestFolder", "D:\\Zel\\");
    for (const ValueCase& c : ValueCases) {
        SCOPED_TRACE(c.label);
        Installer().Aborted = false;
        Config().Registry = {Value(HkcuTestKey + "\\Types", c.typeNum, "Value", c.text)};
        EXPECT_TRUE(RunStep([] { return WriteRegistry(Config(), Defines()); }));
        StoredValue stored = ReadStoredValue(HKEY_CURRENT_USER, std::string(TestKey) + "\\Types", "Value");
        ASSERT_TRUE(stored.found);
        EXPECT_EQ(stored.type, c.type);
        EXPECT_EQ(stored.data, c.data);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>(c.binaryErrors, BinaryError));
        // A malformed pair raises Aborted through its box although the step goes on.
        EXPECT_EQ(Installer().Aborted, c.binaryErrors > 0);
    }
}

TEST_F(RegistryTest, EmptyNameWritesTheDefaultValueUnderHklm) {
    Config().Registry = {Value(HklmTestKey + "\\Sub", 0, "", "default")};
    EXPECT_TRUE(RunStep([] { return WriteRegistry(Config(), Defines()); }));
    StoredValue stored = ReadStoredValue(HKEY_LOCAL_MACHINE, std::string(TestKey) + "\\Sub", "");
    EXPECT_TRUE(stored.found);
    EXPECT_EQ(stored.data, std::string("default\0", 8));
    EXPECT_TRUE(BoxTexts().empty());
}

// The whole log of a successful step, byte for byte, with values that need encoding, and the
// uninstall entry's two values.
// On 64-bit Windows HKLM\SOFTWARE has two views: a 64-bit installer's values land in the 64-bit
// one, a 32-bit installer's in the 32-bit one (WOW6432Node), each where its own processor's
// programs look for them.
TEST_F(RegistryTest, HklmValuesLandInTheViewOfTheInstallersProcessor) {
#ifdef _WIN64
    const REGSAM own = KEY_WOW64_64KEY, other = KEY_WOW64_32KEY;
#else
    const REGSAM own = KEY_WOW64_32KEY, other = KEY_WOW64_64KEY;
#endif
    Config().Registry = {Value(HklmTestKey, 0, "View", "mine")};
    EXPECT_TRUE(RunStep([] { return WriteRegistry(Config(), Defines()); }));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, TestKey, "View", own).data, std::string("mine\0", 5));
    EXPECT_FALSE(ReadStoredValue(HKEY_LOCAL_MACHINE, TestKey, "View", other).found);
    EXPECT_TRUE(ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallPath, "UninstallString", own).found);
    EXPECT_FALSE(ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallPath, "UninstallString", other).found);
}

TEST_F(RegistryTest, LogsEveryValueAndTheUninstallEntry) {
    Config().Registry = {
        Value(HkcuTestKey, 0, "Path & <Name>", "x"),
        Value(HklmTestKey + "\\Two  Spaces", 1, "Count", "3"),
    };
    Config().UninstallCmd = "\"%ZelTestFolder%uninstall.exe\" /log";
    Defines().Set("ZelTestFolder", "D:\\Zel\\");
    EXPECT_TRUE(RunStep([] { return WriteRegistry(Config(), Defines()); }));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(Installer().Aborted);
    EXPECT_EQ(LogText(), LogLines({
                             "\t<Registry>",
                             "\t\t<RegValue>",
                             "\t\t\t<Key>HKCU\\Software\\ZelTestInstall</Key>",
                             "\t\t\t<Name>Path &amp; &lt;Name&gt;</Name>",
                             "\t\t</RegValue>",
                             "\t<CreatedRegKey>HKCU\\Software\\ZelTestInstall</CreatedRegKey>",
                             "\t\t<RegValue>",
                             "\t\t\t<Key>HKLM\\Software\\ZelTestInstall\\Two &nbsp;Spaces</Key>",
                             "\t\t\t<Name>Count</Name>",
                             "\t\t</RegValue>",
                             "\t<CreatedRegKey>HKLM\\Software\\ZelTestInstall</CreatedRegKey>",
                             "\t</Registry>",
                             "\t<UninstallDelRegKey>HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                             "ZelTestInstall Game</UninstallDelRegKey>",
                         }));
    EXPECT_EQ(ReadStoredValue(HKEY_CURRENT_USER, TestKey, "Path & <Name>").data, std::string("x\0", 2));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, std::string(TestKey) + "\\Two  Spaces", "Count").data,
              std::string("\x03\0\0\0", 4));

    StoredValue displayName = ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallPath, "DisplayName");
    EXPECT_EQ(displayName.type, DWORD(REG_SZ));
    EXPECT_EQ(displayName.data, std::string("ZelTestInstall Game\0", 20));
    StoredValue uninstall = ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallPath, "UninstallString");
    EXPECT_EQ(uninstall.type, DWORD(REG_SZ));
    EXPECT_EQ(uninstall.data, std::string("\"D:\\Zel\\uninstall.exe\" /log\0", 28));
}

// The uninstaller removes only keys the install made: the log names the topmost key each value
// made, once, and none for a key that stood before (a publisher's key shared by its games). The
// entry records what the uninstaller trusts, the log's digest only once the log is complete.
TEST_F(RegistryTest, LogsOnlyTheKeysItMadeAndRecordsWhatTheUninstallerTrusts) {
    HKEY existing;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, TestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &existing, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(existing);
    Config().Registry = {
        Value(HkcuTestKey, 0, "Before", "x"),                  // stood before: no line
        Value(HkcuTestKey + "\\Game\\Deep", 0, "One", "1"),  // Game and Deep made: Game logged
        Value(HkcuTestKey + "\\Game", 0, "Two", "2"),          // made by this install already
    };
    Config().InstallLog = "%ZelTestFolder%install.log";
    Defines().Set("ZelTestFolder", "D:\\Zel\\");
    Defines().Set("InstallPath", "D:\\Zel\\");
    Defines().Set("AppFolder", "C:\\Menu\\Zel");
    EXPECT_TRUE(RunStep([] { return WriteRegistry(Config(), Defines()); }));
    const std::string log = LogText();
    const std::string created = "\t<CreatedRegKey>";
    size_t first = log.find(created);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(created, first + 1), std::string::npos) << log;
    EXPECT_NE(log.find(created + HkcuTestKey + "\\Game</CreatedRegKey>\r\n"), std::string::npos) << log;
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallPath, "ZelInstallLog").data, std::string("D:\\Zel\\install.log\0", 19));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallPath, "ZelStartMenuGroup").data, std::string("C:\\Menu\\Zel\0", 12));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallPath, "InstallLocation").data, std::string("D:\\Zel\0", 7));
    EXPECT_FALSE(ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallPath, "ZelInstallLogSha256").found);
    RecordInstallLogDigest(std::string(64, 'a'));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallPath, "ZelInstallLogSha256").data, std::string(64, 'a') + '\0');
}

TEST_F(RegistryTest, EmptySectionStillWritesTheGroupAndTheUninstallEntry) {
    Defines().Set("ZelTestName", "Game");
    Defines().Set("InstallName", "ZelTestInstall %ZelTestName%");  // expanded when used
    EXPECT_TRUE(RunStep([] { return WriteRegistry(Config(), Defines()); }));
    EXPECT_EQ(LogText(), LogLines({"\t<Registry>", "\t</Registry>",
                                   "\t<UninstallDelRegKey>HKLM\\" + UninstallPath + "</UninstallDelRegKey>"}));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallPath, "DisplayName").data,
              std::string("ZelTestInstall Game\0", 20));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallPath, "UninstallString").data, std::string("\0", 1));
}

// Every failure that ends the step: its box, false, Aborted, and a log that stops after the
// failing value's group, without "</Registry>" and the uninstall line; no uninstall entry.
struct FailureCase {
    const char* label;
    RegValue value;
    std::string message;
};

TEST_F(RegistryTest, FailuresEndTheStepWithTheirMessage) {
    const std::string tooLong(300, 'k');  // a key name longer than the registry's 255
    const FailureCase cases[] = {
        {"lower-case root", Value("hklm\\Software\\ZelTestInstall", 0, "A", "1"),
         "Invalid Key 'hklm\\Software\\ZelTestInstall'"},
        {"long root name", Value("HKEY_LOCAL_MACHINE\\Software\\ZelTestInstall", 0, "A", "1"),
         "Invalid Key 'HKEY_LOCAL_MACHINE\\Software\\ZelTestInstall'"},
        {"root without separator", Value("HKCU", 0, "A", "1"), "Invalid Key 'HKCU'"},
        {"type 3", Value(HkcuTestKey, 3, "Level", "1"), "Invalid Key Type on 'Level'"},
        {"type -1", Value(HkcuTestKey, -1, "Level", "1"), "Invalid Key Type on 'Level'"},
        {"key that cannot be created", Value(HkcuTestKey + "\\" + tooLong, 0, "A", "1"),
         "Failed to Create Key '" + HkcuTestKey + "\\" + tooLong + "'"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, UninstallPath.c_str());
        Installer().Aborted = false;
        ASSERT_TRUE(OpenInstallLog(logPath_));
        Config().Registry = {c.value};
        EXPECT_FALSE(RunStep([] { return WriteRegistry(Config(), Defines()); }));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(Installer().Aborted);
        std::vector<std::string> lines = {"\t<Registry>", "\t\t<RegValue>", "\t\t\t<Key>" + c.value.Key + "</Key>",
                                          "\t\t\t<Name>" + c.value.Name + "</Name>", "\t\t</RegValue>"};
        // The first case that gets as far as making the key logs it as made; it stays for the next.
        if (c.label == std::string("type 3")) lines.push_back("\t<CreatedRegKey>" + HkcuTestKey + "</CreatedRegKey>");
        EXPECT_EQ(LogText(), LogLines(lines));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, UninstallPath));
        EXPECT_FALSE(ReadStoredValue(HKEY_CURRENT_USER, TestKey, c.value.Name).found);
    }
}

TEST_F(RegistryTest, InvalidTypeLeavesTheKeyWithoutTheValue) {
    Config().Registry = {Value(HkcuTestKey + "\\Created", 7, "Level", "1")};
    EXPECT_FALSE(RunStep([] { return WriteRegistry(Config(), Defines()); }));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, std::string(TestKey) + "\\Created"));
    EXPECT_FALSE(ReadStoredValue(HKEY_CURRENT_USER, std::string(TestKey) + "\\Created", "Level").found);
}

TEST_F(RegistryTest, FailingSecondValueKeepsTheFirstAndStopsBeforeTheThird) {
    Config().Registry = {
        Value(HkcuTestKey, 0, "First", "one"),
        Value("HKXX\\Software\\ZelTestInstall", 0, "Second", "two"),
        Value(HkcuTestKey, 0, "Third", "three"),
    };
    EXPECT_FALSE(RunStep([] { return WriteRegistry(Config(), Defines()); }));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Invalid Key 'HKXX\\Software\\ZelTestInstall'"});
    EXPECT_EQ(ReadStoredValue(HKEY_CURRENT_USER, TestKey, "First").data, std::string("one\0", 4));
    EXPECT_FALSE(ReadStoredValue(HKEY_CURRENT_USER, TestKey, "Third").found);
    EXPECT_EQ(LogText(), LogLines({
                             "\t<Registry>",
                             "\t\t<RegValue>",
                             "\t\t\t<Key>HKCU\\Software\\ZelTestInstall</Key>",
                             "\t\t\t<Name>First</Name>",
                             "\t\t</RegValue>",
                             "\t<CreatedRegKey>HKCU\\Software\\ZelTestInstall</CreatedRegKey>",
                             "\t\t<RegValue>",
                             "\t\t\t<Key>HKXX\\Software\\ZelTestInstall</Key>",
                             "\t\t\t<Name>Second</Name>",
                             "\t\t</RegValue>",
                         }));
}

// The default install name comes from the shell-folder step; the uninstall entry is then named
// "This Program". Another install in this prefix may own that key: it is removed afterwards only
// when this test made it.
TEST_F(RegistryTest, DefaultInstallNameNamesTheUninstallEntry) {
    const std::string path = UninstallKeyPath("This Program");
    bool existed = KeyExists(HKEY_LOCAL_MACHINE, path);
    Defines().Set("InstallName", "This Program");
    Config().UninstallCmd = "C:\\uninstall.exe";
    EXPECT_TRUE(RunStep([] { return WriteRegistry(Config(), Defines()); }));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, path, "DisplayName").data, std::string("This Program\0", 13));
    EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, path, "UninstallString").data,
              std::string("C:\\uninstall.exe\0", 17));
    EXPECT_EQ(LogText(), LogLines({"\t<Registry>", "\t</Registry>",
                                   "\t<UninstallDelRegKey>HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
                                   "Uninstall\\This Program</UninstallDelRegKey>"}));
    if (!existed) SHDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
}

TEST(RegistryBinaryOf, CountsEachMalformedPairOnce) {
    BinaryData data = RegistryBinaryOf(" 0a  B0 x");
    EXPECT_EQ(data.bytes, (std::vector<uint8_t>{0x0A, 0xB0}));
    EXPECT_EQ(data.malformedPairs, 1);
    data = RegistryBinaryOf("1 2");  // a space inside a pair
    EXPECT_TRUE(data.bytes.empty());
    EXPECT_EQ(data.malformedPairs, 2);
}

}  // namespace
