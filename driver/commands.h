// Starting other programs: the PreExec and PostExec commands of install.xml, which are waited
// for, and the shell opens (readme, the installed program, the DirectX download page), which
// are not.
#pragma once

#include <string>
#include <vector>

#include "config/install_config.h"

// Runs the commands in order and waits for each. A program named without a folder is looked for
// in the system folder, the Windows folder and the game folder alone; its parameters are
// quoted so that no variable's value can add or change words (config/external_command.h). False when a command could not be started and
// is not marked SilentFail (after a fatal box naming it), or when Aborted was raised while
// waiting (the command goes on running); the remaining commands are then not run.
bool RunCommands(const std::vector<ExecItem>& items);

// Opens a file or address with the shell's "open" verb, no owner, no parameters, a normal window;
// folder may be empty. An elevated installer has the desktop's shell open it, as the signed-in
// user (see signed_in_user_start.h). Failures show nothing.
void ShellOpen(const std::string& file, const std::string& folder = std::string());
