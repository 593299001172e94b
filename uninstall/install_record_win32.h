// Reading the Add/Remove Programs entry of an install name, the record the uninstaller trusts
// (log_trust.h).
#pragma once

#include <string>

#include "uninstall/log_trust.h"

// The entry below HKEY_LOCAL_MACHINE in either registry view (a 32-bit installer on 64-bit
// Windows writes the 32-bit one): the one that records a digest for logPath, else, when another
// entry records one for logPath, that entry (marked as not the name's), else the name's entry
// that records any digest, else any. The name's entry is not looked for when the name is empty
// or reaches below another entry (a '\' in it).
InstallRecord ReadInstallRecord(const std::string& installName, const std::string& logPath);
