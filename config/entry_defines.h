// Defines a package may give for its Add/Remove Programs entry (DisplayVersion, Publisher,
// URLInfoAbout, DisplayIcon); a value whose define is absent or empty is left out. The installer
// writes them; mksetup describes the same entry to package managers.
#pragma once

// The name of the Add/Remove Programs entry, and the one it has when the package gives none.
constexpr char InstallNameDefine[] = "InstallName";
constexpr char DefaultInstallName[] = "This Program";

constexpr char VersionDefine[] = "AppVersion";
constexpr char PublisherDefine[] = "AppPublisher";
constexpr char WebAddressDefine[] = "AppURL";
constexpr char IconDefine[] = "AppIcon";
