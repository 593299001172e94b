// The removal rules: which paths and keys named by a log may be removed. A table of hostile and
// ordinary entries each, with the system's protected folders given as a Windows machine has them.
#include <gtest/gtest.h>

#include "uninstall/removal_safety.h"

namespace {

// Protected folders as a Windows machine lists them; C:\Users and C:\ProgramData are not listed,
// yet the table expects them refused as ProtectedFolder because they hold listed folders.
ProtectedFolders MachineFolders() {
    ProtectedFolders folders;
    // Anything at or below the system folder is SystemFolder, even when written C:\Windows. or
    // C:\Windows \, since Windows drops trailing dots and spaces from names.
    folders.system = {"C:\\Windows"};
    // Only these folders themselves and their parents are refused; what lies below them, such as a
    // shortcut on the Desktop or a group under Start Menu\Programs, is Allowed.
    folders.folders = {"C:\\Program Files", "C:\\Program Files (x86)", "C:\\Users\\player",
                       "C:\\Users\\Public", "C:\\Users\\player\\Desktop",
                       "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"};
    return folders;
}

TEST(RemovalSafety, Paths) {
    struct Case {
        std::string path;
        PathVerdict verdict;
    } cases[] = {
        {"C:\\Games\\Zel\\game.exe", PathVerdict::Allowed},
        {"c:/games/zel/", PathVerdict::Allowed},
        {"C:\\Program Files\\Zel", PathVerdict::Allowed},
        {"C:\\Users\\player\\Desktop\\Zel.lnk", PathVerdict::Allowed},
        {"C:\\Games\\.\\Zel", PathVerdict::Allowed},
        {"C:\\", PathVerdict::DriveRoot},
        {"C:", PathVerdict::NotFullPath},
        {"C:\\.", PathVerdict::DriveRoot},
        {"D:\\\\", PathVerdict::DriveRoot},
        {"Games\\Zel", PathVerdict::NotFullPath},
        {"\\Games\\Zel", PathVerdict::NotFullPath},
        {"C:Games\\Zel", PathVerdict::NotFullPath},
        {"\\\\server\\share\\Zel", PathVerdict::NotFullPath},
        {"\\\\?\\C:\\Windows", PathVerdict::NotFullPath},
        {"", PathVerdict::NotFullPath},
        {"C:\\Games\\..\\Windows", PathVerdict::ParentComponent},
        {"C:\\Games\\Zel\\..", PathVerdict::ParentComponent},
        {"C:\\Games\\...", PathVerdict::ParentComponent},
        {"C:\\Games\\Zel\\*", PathVerdict::BadCharacters},
        {"C:\\Games\\Zel\\game.exe:stream", PathVerdict::BadCharacters},
        {"C:\\Games\\Zel\\a\tb", PathVerdict::BadCharacters},
        // Long paths are removed as Windows 10 handles them; only the long form's limit holds.
        {"C:\\Games\\" + std::string(250, 'a') + "\\" + std::string(250, 'b'), PathVerdict::Allowed},
        {"C:\\Games\\" + std::string(MaxRemovablePath - 9, 'a'), PathVerdict::Allowed},
        {"C:\\Games\\" + std::string(MaxRemovablePath - 8, 'a'), PathVerdict::TooLong},
        {"C:\\Windows", PathVerdict::SystemFolder},
        {"c:\\WINDOWS\\system32\\kernel32.dll", PathVerdict::SystemFolder},
        {"C:\\Windows.", PathVerdict::SystemFolder},
        {"C:\\Windows \\win.ini", PathVerdict::SystemFolder},
        {"C:\\Program Files", PathVerdict::ProtectedFolder},
        {"C:\\program files (x86)\\", PathVerdict::ProtectedFolder},
        {"C:\\Users", PathVerdict::ProtectedFolder},  // holds the profiles
        {"C:\\Users\\player", PathVerdict::ProtectedFolder},
        {"C:\\Users\\player\\Desktop", PathVerdict::ProtectedFolder},
        {"C:\\ProgramData", PathVerdict::ProtectedFolder},
        {"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Zel", PathVerdict::Allowed},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(CheckRemovablePath(test.path, MachineFolders()), test.verdict) << test.path;
    }
}

// Names are compared as Windows resolves them: case is ignored, slashes and doubled separators
// count as one backslash, and trailing dots and spaces drop, so C:/Games//Zel. names C:\Games\Zel.
TEST(RemovalSafety, PathsCompareByTheNamesWindowsResolves) {
    EXPECT_TRUE(IsAtOrBelow("c:\\games\\ZEL\\saves\\1.sav", "C:\\Games\\Zel\\"));
    EXPECT_TRUE(IsAtOrBelow("C:\\Games\\Zel", "C:/Games//Zel. "));
    // Whole components are compared, not text prefixes, so Zelda is not below Zel although its
    // text starts with it.
    EXPECT_FALSE(IsAtOrBelow("C:\\Games\\Zelda", "C:\\Games\\Zel"));
    // A parent is not at or below its child, and the drives must match.
    EXPECT_FALSE(IsAtOrBelow("C:\\Games", "C:\\Games\\Zel"));
    EXPECT_FALSE(IsAtOrBelow("D:\\Games\\Zel", "C:\\Games\\Zel"));
    SplitPath split;
    PathVerdict verdict;
    // Splitting drops the . component and the trailing dot of Zel. JoinPath rebuilds the path with
    // backslashes and no trailing separator, keeping the drive letter's case: c:\Games\Zel.
    ASSERT_TRUE(SplitFullPath("c:/Games/./Zel./", split, verdict));
    EXPECT_EQ(JoinPath(split), "c:\\Games\\Zel");
}

// Keys are checked against the install name Zel. Under ...\Uninstall only the entry named Zel may
// go, in any case, and not the list itself, a sibling or a subkey. Of the roots tried, only
// upper-case HKLM and HKCU are known; hklm, the long form and HKCR are UnknownRoot. A hive root,
// SOFTWARE, Classes and a key just below Classes or WOW6432Node are NearHiveRoot.
TEST(RemovalSafety, Keys) {
    struct Case {
        const char* key;
        // SystemClass covers keys below classes such as exefile, CLSID or Directory, while a
        // game's own class stays Allowed. SYSTEM counts as SystemKey only under HKLM, so
        // HKCU\SYSTEM\Zel is Allowed.
        KeyVerdict verdict;
    } cases[] = {
        {"HKLM\\SOFTWARE\\Zel Games\\Zel", KeyVerdict::Allowed},
        {"HKCU\\Software\\Zel Games", KeyVerdict::Allowed},
        {"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zel", KeyVerdict::Allowed},
        {"HKLM\\software\\microsoft\\windows\\currentversion\\uninstall\\ZEL\\", KeyVerdict::Allowed},
        {"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other", KeyVerdict::MicrosoftKey},
        {"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", KeyVerdict::MicrosoftKey},
        {"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zel\\Sub", KeyVerdict::MicrosoftKey},
        {"HKLM\\SOFTWARE\\Microsoft\\Windows", KeyVerdict::MicrosoftKey},
        {"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", KeyVerdict::MicrosoftKey},
        {"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zel", KeyVerdict::MicrosoftKey},
        {"HKLM\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows", KeyVerdict::MicrosoftKey},
        {"HKLM\\SOFTWARE", KeyVerdict::NearHiveRoot},
        {"HKLM\\SOFTWARE\\", KeyVerdict::NearHiveRoot},
        {"HKLM\\", KeyVerdict::NearHiveRoot},
        {"HKCU\\Software", KeyVerdict::NearHiveRoot},
        {"HKCU\\\\Software\\\\", KeyVerdict::NearHiveRoot},
        {"HKLM\\SOFTWARE\\Classes", KeyVerdict::NearHiveRoot},
        {"HKLM\\SOFTWARE\\Classes\\exefile", KeyVerdict::NearHiveRoot},
        {"HKLM\\SOFTWARE\\Classes\\exefile\\shell", KeyVerdict::SystemClass},
        {"HKLM\\SOFTWARE\\Classes\\EXEFILE\\shell\\open\\command", KeyVerdict::SystemClass},
        {"HKCU\\Software\\Classes\\CLSID\\{0}\\InprocServer32", KeyVerdict::SystemClass},
        {"HKLM\\SOFTWARE\\WOW6432Node\\Classes\\Directory\\shell\\x", KeyVerdict::SystemClass},
        {"HKLM\\SOFTWARE\\Classes\\ZelGame.Save\\shell", KeyVerdict::Allowed},  // a game's own class
        {"HKLM\\SOFTWARE\\Policies\\Microsoft\\Windows\\System", KeyVerdict::PolicyKey},
        {"HKLM\\SOFTWARE\\WOW6432Node\\Policies\\Zel", KeyVerdict::PolicyKey},
        {"HKCU\\Software\\Policies\\Zel", KeyVerdict::PolicyKey},
        {"HKLM\\BCD00000000\\Objects", KeyVerdict::SystemKey},
        {"HKLM\\SOFTWARE\\WOW6432Node\\Zel", KeyVerdict::NearHiveRoot},
        {"HKLM\\SOFTWARE\\WOW6432Node\\Zel\\Game", KeyVerdict::Allowed},
        {"HKLM\\SYSTEM\\CurrentControlSet\\Services\\Zel", KeyVerdict::SystemKey},
        {"HKLM\\SAM\\SAM", KeyVerdict::SystemKey},
        {"HKCU\\SYSTEM\\Zel", KeyVerdict::Allowed},
        {"hklm\\SOFTWARE\\Zel\\Game", KeyVerdict::UnknownRoot},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zel\\Game", KeyVerdict::UnknownRoot},
        {"HKCR\\.zel\\x", KeyVerdict::UnknownRoot},
    };
    for (const Case& test : cases) EXPECT_EQ(CheckRemovableKey(test.key, "Zel"), test.verdict) << test.key;
    // Without an install name no uninstall entry may go: "Uninstall\" alone is the list itself.
    EXPECT_EQ(CheckRemovableKey("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\", ""),
              KeyVerdict::MicrosoftKey);
}

}  // namespace
