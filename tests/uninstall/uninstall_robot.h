// What the uninstaller's end-to-end tests need beside the installer's robot: snapshots of folders
// and registry keys to compare before the install and after the uninstall, the uninstaller's
// windows, and links made as Wine makes them.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "tests/win32/robot.h"
#include "tests/win32/robot_layout.h"

// Every folder, file (with its bytes) and registry value below some places, by a readable name.
struct Snapshot {
    std::map<std::string, std::string> entries;
};
void AddFolder(Snapshot& snapshot, const std::string& folder);
void AddKey(Snapshot& snapshot, HKEY root, const std::string& rootName, const std::string& path);
// "+ name" for what after has more, "- name" for what it lacks, "~ name" for what changed.
std::string Differences(const Snapshot& before, const Snapshot& after);

// The uninstaller's page of the process with this caption: the dialog with a progress bar.
HWND WaitForUninstallPage(const RobotProcess& process, const std::string& caption, DWORD timeoutMs);
// A message box of the process with this caption (a dialog without a progress bar, unlike the
// page, which has the same caption); null after timeoutMs.
HWND WaitForMessageBox(const RobotProcess& process, const std::string& caption, DWORD timeoutMs);
// Waits until no file of the uninstaller's copy is left in folder (the system removes it as the
// copy ends); false after timeoutMs.
bool WaitUntilNoCopyIn(const std::string& folder, DWORD timeoutMs);
// Waits until the page's Close button is enabled (the uninstall has ended).
bool WaitUntilFinished(HWND page, DWORD timeoutMs);

// Runs the uninstall of commandLine (with TMP set to tmp) to its end as a player does: Yes to its
// first question, No to any further one (the player's data stays); once its page has finished,
// the texts it cuts off there, measured in the dialog font made for dpi. False, with why in
// error, when it did not end in time, showed no page or its page is not laid out in that font.
bool UninstallMeasuringThePage(const std::string& commandLine, const std::string& tmp, int dpi,
                               std::vector<ClippedText>& clipped, std::string& error);

// A symbolic link at link to the folder or file target, made the way a link on the Linux side
// of Wine's drives is (as the host's ln does). False where that is not possible.
bool MakeHostLink(const std::string& target, const std::string& link);
// Removes folder and everything in it as the host's rm does, links as links: Win32 calls under
// Wine act on what a link points to, so a tree with links can only be cleaned up this way.
bool RemoveHostTree(const std::string& folder);
