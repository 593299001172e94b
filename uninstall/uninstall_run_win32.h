// An uninstall from start to end: the log read, the player asked, the plan carried out with the
// page (or without any window for /S), the report, and the exit code.
#pragma once

#include <string>

#include "uninstall/command_line.h"

// Runs the uninstall the arguments describe. deferredProgram is the uninstaller's own file, in
// use while this runs: the tree walks pass it over. When removeOwnFileAtRestart is set (no copy
// in TMP could be started) it is marked for removal at the restart; otherwise the copy removes
// it after the first process has ended (handoff_win32.h). Returns the exit code.
int RunUninstall(const UninstallArguments& arguments, const std::string& deferredProgram, bool removeOwnFileAtRestart);
