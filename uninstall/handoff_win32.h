// Running from a copy in TMP, so that the program's own file can go too.
//
// A running program's file cannot be removed. So the program the player starts (the first
// process) copies itself to a fresh folder in TMP (an unguessable name, rights for
// administrators alone: safety/fresh_folder_win32.h) and starts the copy from there, which does the whole uninstall; the first
// process waits for the copy's result and ends with it as its exit code. Once the first process
// has ended, the copy removes its file and the folders that leaves empty. The copy's own file is
// opened by the first process with delete-on-close and that handle handed to the copy, so the
// system removes the copy's file when the copy ends, however it ends; before it ends, the copy
// moves its file out of its folder and removes the folder (LeaveCopyFolder).
#pragma once

#include <string>

#include "uninstall/command_line.h"

// In the first process: copies the program to TMP and runs the copy with the same arguments;
// exitCode receives the copy's result. False when no copy could be started (the caller then
// does the work itself).
bool HandOffToCopy(const UninstallArguments& arguments, const std::string& program, int& exitCode);

// In the copy: gives the first process its exit code, then waits (up to timeoutMs) for it to
// end. False when it did not end in time.
bool ReportToFirstProcess(const UninstallArguments& arguments, int exitCode, unsigned long timeoutMs);

// In the copy, last: moves its own file from its folder to TMP beside it (through the handle
// that removes it when the copy ends) and removes the folder, so that nothing of the copy stays.
void LeaveCopyFolder(const UninstallArguments& arguments);
