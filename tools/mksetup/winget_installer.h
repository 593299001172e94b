// `mksetup winget`: what an installer file tells a winget manifest. The processor comes from
// the stub's PE header, the SHA-256 from the whole file as published, and the Add/Remove
// Programs entry from the defines the installer will run with (installer_defines.h).
#pragma once

#include <string>
#include <vector>

#include "tools/mksetup/winget_manifest.h"

struct WingetRequest {
    std::string installerPath;
    std::string packageIdentifier;  // checked by the caller (winget_fields.h)
    std::string installerUrl;       // checked by the caller
    std::string packageVersion;     // empty: the installer's AppVersion
};

// False with a message for a file that is no installer, an installer with data files beside
// it (winget downloads one file from one address), a configuration the installer would refuse,
// an empty InstallName, no version given or defined, or a value the manifest cannot hold.
// warnings receives what is allowed but likely a mistake.
bool DescribeForWinget(const WingetRequest& request, WingetManifest& manifest, std::vector<std::string>& warnings,
                       std::string& error);
