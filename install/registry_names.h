// Names of the registry places an installation writes, shared by the installer's registry step
// and the uninstaller that removes what it wrote. Portable: no Windows header.
#pragma once

#include <cstddef>
#include <string>

#include "config/entry_defines.h"

// A key text of install.xml and of the install log starts with one of these two prefixes,
// byte for byte; no other root is accepted.
constexpr char LocalMachinePrefix[] = "HKLM\\";
constexpr char CurrentUserPrefix[] = "HKCU\\";
constexpr size_t RootPrefixLength = sizeof LocalMachinePrefix - 1;
static_assert(sizeof LocalMachinePrefix == sizeof CurrentUserPrefix, "both root prefixes have one length");

// The machine's Add/Remove Programs entries, below HKEY_LOCAL_MACHINE.
constexpr char UninstallKeyParent[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The Uninstall key path (below HKEY_LOCAL_MACHINE) for an install name.
inline std::string UninstallKeyPath(const std::string& installName) {
    return std::string(UninstallKeyParent) + "\\" + installName;
}

// What the Add/Remove Programs entry records for the uninstaller besides what the system reads.
// Only administrators can write below HKEY_LOCAL_MACHINE, so these are what the uninstaller may
// trust where the log itself is a file others could have changed.
constexpr char InstallLocationValue[] = "InstallLocation";    // the install folder
constexpr char InstallLogValue[] = "ZelInstallLog";           // the log's full path
constexpr char InstallLogDigestValue[] = "ZelInstallLogSha256";  // SHA-256 of its bytes, in hex
constexpr char StartMenuGroupValue[] = "ZelStartMenuGroup";   // the shortcuts' folder
