// The protected folders of the running system, for the removal rules (removal_safety.h).
#pragma once

#include "uninstall/removal_safety.h"

// The Windows folder (with the system folders), Program Files and every shell folder the system
// names for this user and for all users, the profiles' folder among them. Folders the system
// does not know are left out.
ProtectedFolders FindProtectedFolders();
