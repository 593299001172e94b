// Starting what the Launch page offers (the installed game, the readme) and the DirectX download
// page as the person signed in to the desktop, not as the administrator the installer runs as: a
// game started elevated would write its saves and settings as administrator, and in a session
// where an administrator typed a password for a standard user, run as the wrong person.
#pragma once

#include <string>

// Asks the desktop's shell (Explorer, running as the signed-in user without elevation) to open
// file with its "open" verb in folder (may be empty). False when this process is not elevated
// (a direct start is then the same), or when there is no desktop shell to ask (no Explorer
// running, another shell, Wine): the caller decides what to do instead.
bool OpenAsSignedInUser(const std::string& file, const std::string& folder);
