// The Workspace: the temporary folder that receives the cfg\ files for the length of one run.
//
// The installer runs elevated, and what it reads from the Workspace steers it (install.xml holds
// the commands it runs). The temporary folder is one every program of the user may write in,
// so the Workspace is made fresh for each run, under a name nobody can guess, by a call that
// fails when anything has that name already (a folder or link planted there), and with rights for
// administrators and SYSTEM alone from the moment it exists.
#pragma once

#include <string>

// The folder the Workspace goes in: the one TMP names (when it names a folder; also tried with
// its double quotes removed), else the system's temporary folder. False when there is none, or
// when no Workspace name in it would fit the path buffers.
bool WorkspaceParent(std::string& parent);

// Makes a fresh Workspace in parent ("zelcfg" and 32 random hexadecimal digits), trying a few
// names. True with its path in workspace; false when none could be made, with lastTried the last
// name tried (for the message; it is not the installer's and must not be removed).
bool MakeWorkspace(const std::string& parent, std::string& workspace, std::string& lastTried);

// Deletes a folder with everything in it. Read-only files are not made writable first, so such
// a file and the folders above it stay, while everything else goes. A link inside (a junction or
// a symbolic link) is removed as the link it is: nothing is ever removed through one. True when
// the folder is gone.
bool RemoveTree(const std::string& folder);
