// Who may do what in the folders the elevated programs make. The installer and the uninstaller
// run as administrator on a PC that other people use too: a folder they make below C:\ would
// otherwise inherit C:\'s rights, which let every signed-in user change what is made inside it,
// and so replace a program that an administrator later starts. Each folder they make is given
// one of these descriptors when it is created (no moment with the inherited rights), protected
// from its parent's rights, and inherited by everything made inside it.
//
// The descriptors are written in the system's descriptor language: D: the access list, P
// protected; each entry (A: allow; OICI: inherited by files and folders; the rights; the
// account: BA the Administrators group, SY the system, BU the Users group).
#pragma once

// Read, execute and list: what Users get in a game folder.
#define ZEL_RIGHTS_READ_EXECUTE "0x1200a9"
// Read, write, execute and delete inside: what Users get in a folder of the player's saves.
#define ZEL_RIGHTS_MODIFY "0x1301bf"

// A game folder: Administrators and SYSTEM full control, Users read and execute.
constexpr const char GameFolderRights[] =
    "D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;" ZEL_RIGHTS_READ_EXECUTE ";;;BU)";

// A folder the game must write in (its saves): Users may also change and delete what is there.
constexpr const char PlayerFolderRights[] =
    "D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;" ZEL_RIGHTS_MODIFY ";;;BU)";

// A folder only the elevated programs use (the installer's Workspace, the uninstaller's copy):
// Administrators and SYSTEM alone.
constexpr const char AdministratorsOnlyRights[] = "D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)";
