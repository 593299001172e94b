// A winget installer manifest (ManifestType installer) for one of our installers, as YAML in the
// fields of WingetManifestVersion. What every such installer has in common comes from the
// installer's own declarations (config/setup_switches.h): an exe installed for the machine,
// interactive or silent, its switches and its exit codes; the rest is in WingetManifest.
#pragma once

#include <string>
#include <vector>

// The newest version of winget's manifest schema, whose field names and rules these manifests
// follow; tests/tools/data/ holds its installer schema.
constexpr char WingetManifestVersion[] = "1.28.0";

// Every text in UTF-8; the empty ones that may be left out are.
struct WingetManifest {
    std::string packageIdentifier;
    std::string packageVersion;
    std::string architecture;     // "x86" or "x64"
    std::string installerUrl;
    std::string installerSha256;  // 64 upper-case hexadecimal digits
    std::string productCode;      // the Add/Remove Programs entry's key name, also its DisplayName
    std::string publisher;        // its Publisher; empty: left out
    std::string displayVersion;   // its DisplayVersion; empty: left out
    // The package's languages (canonical tags), the default first. With more than one, each gets
    // an installer entry of its own: the same file, its InstallerLocale, and /LANG=tag as the
    // custom switch, so that winget picks the one of the user's locale and the installer speaks
    // it without asking. With one, the single entry names no locale: winget offers it to all.
    std::vector<std::string> languages;
};

std::string FormatWingetManifest(const WingetManifest& manifest);
