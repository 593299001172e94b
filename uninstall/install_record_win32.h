// Reading the Add/Remove Programs entry of an install name, the record the uninstaller trusts
// (log_trust.h).
#pragma once

#include <string>

#include "uninstall/log_trust.h"

// The entry below HKEY_LOCAL_MACHINE in either registry view (a 32-bit installer on 64-bit
// Windows writes the 32-bit one): the one that records a digest for logPath, else one that
// records any digest, else any. Not found for an empty name or one that reaches below another
// entry (a '\' in it).
InstallRecord ReadInstallRecord(const std::string& installName, const std::string& logPath);
