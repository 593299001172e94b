// Building an installer file: the stub image followed by the payload records of
// payload/payload_chain.h, in this order:
//
//     [stub image][length][2]  [cabinet of cfg\ and files\][length][1]  [defines text][length][0] ...
//
// one defines record per defines file, in the order given (the installer applies them in file
// order, so the last one given wins).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/cabwriter/cabinet_writer.h"

struct InstallerInputs {
    std::string stubPath;
    uint16_t machine = 0;                     // the stub's processor (pe_image.h); 0: x86 or x64
    std::string packageFolder;                // holds cfg/ and files/
    std::vector<std::string> definesFiles;
    std::string uninstallerPath;              // when set, packed as files\uninstall.exe; it must be
                                              // built for the stub's processor
    cabwriter::CompressionChoice compression;
    int64_t latestFileTime = -1;              // file times later than this are stored as this; -1: none
    std::function<void(uint64_t done, uint64_t total)> progress;
    unsigned threads = 0;                     // encoding threads; 0: one per processor
    uint64_t folderBytes = cabwriter::DefaultFolderBytes;  // CabinetOptions::folderBytes; 0: no limit
};

// Writes the installer to outputPath (through a temporary file beside it, so that a failure
// leaves no half-written installer). The package is not validated here (see package_check.h).
bool BuildInstaller(const InstallerInputs& inputs, const std::string& outputPath, std::string& error);

// The cabinet entries of a package: cfg\... and files\..., sorted by name.
bool PackageEntries(const std::string& packageFolder, std::vector<cabwriter::CabinetEntry>& entries,
                    std::string& error);
