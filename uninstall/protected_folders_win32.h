// The protected folders of the running system, for the removal rules (removal_safety.h).
#pragma once

#include "uninstall/removal_safety.h"

// The Windows folder (with the system folders) and the system's folders at the drive's top
// (Config.msi...), both Program Files and both Common Files folders (the 64-bit ones too in a
// 32-bit process), and every shell folder the system names for this user and for all users, the
// profiles' folder among them. Folders the system
// does not know are left out.
ProtectedFolders FindProtectedFolders();
