// LoadShellFolders against the Wine prefix's registry, and the 256-byte value limit on test keys
// of our own.
#include <string>

#include "install/shell_folders.h"
#include "tests/install_win32/install_step_test.h"

namespace {

const char UserShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char MachineShellFolders[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Marker preset into every variable, so any variable still holding it after a load was not written
// by it.
const char Unchanged[] = "(unchanged)";

// Ties a define variable to the hive and the registry value name it is loaded from.
struct FolderVariable {
    HKEY root;
    const char* variable;
    const char* valueName;
};

// Five folders come from the user's key and three from the machine's; each test walks this table.
const FolderVariable FolderVariables[] = {
    {HKEY_CURRENT_USER, "Desktop", "Desktop"},
    {HKEY_CURRENT_USER, "Favorites", "Favorites"},
    {HKEY_CURRENT_USER, "ProgramGroup", "Programs"},
    {HKEY_CURRENT_USER, "SendTo", "SendTo"},
    {HKEY_CURRENT_USER, "StartMenu", "Start Menu"},
    {HKEY_LOCAL_MACHINE, "CommonDesktop", "Common Desktop"},
    {HKEY_LOCAL_MACHINE, "CommonFavorites", "Common Favorites"},
    {HKEY_LOCAL_MACHINE, "CommonProgramGroup", "Common Programs"},
};

// Resets the variables before each load; the tests expect every load to set InstallName to "This
// Program", even when no key exists.
void PresetVariables() {
    Defines().Set("InstallName", Unchanged);
    for (const FolderVariable& folder : FolderVariables) Defines().Set(folder.variable, Unchanged);
}

// Creates the key if needed and stores the bytes of data exactly as given, terminator included. A
// failed ASSERT returns from this helper only, not from the test.
void SetTestValue(HKEY root, const std::string& path, const char* name, DWORD type, const std::string& data) {
    RegistryKey key;
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key.get(), name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
}

using ShellFoldersTest = InstallStepTest;

TEST_F(ShellFoldersTest, CopiesThePrefixShellFolders) {
    PresetVariables();
    LoadShellFolders(Defines());
    EXPECT_EQ(Defines().Lookup("InstallName"), "This Program");
    for (const FolderVariable& folder : FolderVariables) {
        SCOPED_TRACE(folder.variable);
        StoredValue stored = ReadStoredValue(
            folder.root, folder.root == HKEY_CURRENT_USER ? UserShellFolders : MachineShellFolders, folder.valueName);
        ASSERT_TRUE(stored.found);
        // Stored text is cut at its first zero byte: "C:\\x\0" gives "C:\\x"; with no zero, find
        // returns npos and substr keeps the whole string.
        std::string expected = stored.data.substr(0, stored.data.find('\0'));
        std::printf("%s = %s\n", folder.variable, expected.c_str());
        EXPECT_EQ(Defines().Lookup(folder.variable), expected);
    }
}

// Values of 255 characters and a terminator fit the 256-unit buffer, longer ones are not taken; the
// type is not looked at and the text ends at its first zero byte; a missing value or key leaves
// its variables as they were.
TEST_F(ShellFoldersTest, TakesValuesUpTo255BytesAndLeavesTheRestUnset) {
    const std::string userKey = std::string(TestKey) + "\\User";
    const std::string machineKey = std::string(TestKey) + "\\Machine";
    // 3 + 252 = 255 characters plus the terminator fill 256 units; tooLong is 256 characters, 257
    // with its terminator.
    const std::string fits = "C:\\" + std::string(252, 'f');
    const std::string tooLong = "C:\\" + std::string(253, 't');
    SetTestValue(HKEY_CURRENT_USER, userKey, "Desktop", REG_SZ, fits + '\0');
    SetTestValue(HKEY_CURRENT_USER, userKey, "Favorites", REG_SZ, tooLong + '\0');
    // 12 characters plus a zero make 13 bytes; the REG_EXPAND_SZ text is expected back unexpanded.
    SetTestValue(HKEY_CURRENT_USER, userKey, "Programs", REG_EXPAND_SZ, std::string("%Games%\\Menu\0", 13));
    // REG_BINARY data "ab\0cd" is expected to read as "ab".
    SetTestValue(HKEY_CURRENT_USER, userKey, "SendTo", REG_BINARY, std::string("ab\0cd", 5));
    SetTestValue(HKEY_LOCAL_MACHINE, machineKey, "Common Desktop", REG_SZ, std::string("D:\\Public\0", 10));

    PresetVariables();
    // Reads the test keys in place of the real Shell Folders keys.
    LoadShellFoldersFrom(Defines(), userKey, machineKey);
    EXPECT_EQ(Defines().Lookup("InstallName"), "This Program");
    EXPECT_EQ(Defines().Lookup("Desktop"), fits);
    EXPECT_EQ(Defines().Lookup("Favorites"), Unchanged);
    EXPECT_EQ(Defines().Lookup("ProgramGroup"), "%Games%\\Menu");
    EXPECT_EQ(Defines().Lookup("SendTo"), "ab");
    // StartMenu and CommonFavorites have no value in the test keys, so they keep the marker.
    EXPECT_EQ(Defines().Lookup("StartMenu"), Unchanged);
    EXPECT_EQ(Defines().Lookup("CommonDesktop"), "D:\\Public");
    EXPECT_EQ(Defines().Lookup("CommonFavorites"), Unchanged);

    PresetVariables();
    // Subkeys that do not exist leave every folder variable at the marker.
    LoadShellFoldersFrom(Defines(), userKey + "\\Missing", machineKey + "\\Missing");
    EXPECT_EQ(Defines().Lookup("InstallName"), "This Program");
    for (const FolderVariable& folder : FolderVariables) EXPECT_EQ(Defines().Lookup(folder.variable), Unchanged);
}

}  // namespace
