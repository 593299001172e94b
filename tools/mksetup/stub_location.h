// Where mksetup finds the installer stub when --stub is not given: setup-stub.exe beside the
// mksetup executable (an installed or Windows build), then in ../win32/bin/ and ../win64/bin/
// relative to it (the native build's build/bin/ next to the Windows builds' build/win32/bin/
// and build/win64/bin/). The first one built for the processor asked for is taken.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether the file at path is a PE image built for machine (pe_image.h), or with machine 0 for
// either processor a stub is built for (x86, x64). whyNot completes "the stub is ...":
// "missing or unreadable", "not a Windows executable", "built for x64, not x86", "signed (...)".
bool StubIsFor(const std::string& path, uint16_t machine, std::string& whyNot);

// The first candidate built for machine; empty when none is. tried lists every candidate looked
// at, each with why it was passed over.
std::string FindDefaultStub(const char* argv0, uint16_t machine, std::vector<std::string>& tried);

// The uninstaller built beside a stub (uninstall.exe in the stub's folder): the one of the same
// tree, so of the same processor.
std::string UninstallerBesideStub(const std::string& stubPath);
