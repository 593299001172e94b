// The uninstaller's command line: uninstall.exe [/S] [LOG].
//
// The program a player starts (from Add/Remove Programs) copies itself to TMP and starts that
// copy to do the work, so that the copy can remove the program's own file at the end. The copy
// gets the same switches and the log's full path, and after "/HANDOFF" the handles it needs from
// the first process (see handoff.h); a person never types it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/command_words.h"

struct UninstallArguments {
    bool silent = false;   // /S: no windows; the exit code is the result
    std::string logPath;   // empty: install.log beside the program
    bool handedOff = false;         // this process is the copy in TMP
    uintptr_t firstProcess = 0;     // the first process: the copy removes its file once it ended
    uintptr_t resultPipe = 0;       // where the copy writes the exit code for the first process
    uintptr_t copyFile = 0;         // the copy's own file, open to be deleted when the copy ends
    std::string firstProgram;       // the first process's program file
};

// Reads the arguments after the program name. False with a message for anything else.
bool ParseUninstallArguments(const std::vector<std::string>& arguments, UninstallArguments& parsed, std::string& error);

// The arguments the first process gives its copy, quoted for a command line.
std::string HandoffCommandLine(const std::string& copyProgram, const UninstallArguments& parsed);
