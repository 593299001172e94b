// Where the elevated installer and uninstaller take their DLLs from. Windows looks for a DLL
// that is neither a known system DLL nor a side-by-side assembly first in the folder the program
// was started from, and on older systems in the current folder too: a standard user who drops a
// DLL of the right name in a Downloads folder or a game folder would have it run as
// administrator. These calls are the first thing both programs do, before any window, COM object
// or shell call loads a DLL at run time; the programs import statically only known system DLLs,
// side-by-side assemblies and the C run-time (a test reads their import tables), and load the
// rest through LoadSystemLibrary.
#pragma once

#include <windows.h>

#include <string>

// Restricts the DLL search of this process to the system folder (SetDefaultDllDirectories where
// the system has it: Windows 8, and 7 with its update KB2533623; elsewhere the current folder is
// taken out of the search and the DLLs the programs are known to load later are loaded from the
// system folder at once, so that a later load by name finds them loaded) and makes SearchPath
// look in the current folder last, for good. Nothing here can fail in a way the caller could
// mend: a call the system lacks is skipped.
void RestrictLibrarySearch();

// Makes the system folder the current one, so that no name the programs or the libraries they
// call resolve against the current folder reaches a folder a user chose. Relative paths of the
// command line must have been made full before. False when the system refuses.
bool LeaveStartFolder();

// Loads a DLL of the system folder by its full path (name: a file name such as L"version.dll"),
// its own imports from the system folder too; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);

// The system folder (System32, or what Windows gives a 32-bit program on 64-bit Windows) without
// a trailing separator; empty when the system does not say.
std::wstring SystemFolder();
// The Windows folder, shared by every user of a Terminal Server session too; the same form.
std::wstring WindowsFolder();
