// The shortcut step of the install: one file per Shortcut of install.xml, made and saved by the
// shell's own objects (a shell link, ".lnk", for a program or document; an Internet shortcut,
// ".url", for a target that begins "http://"), each recorded in the install log first.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <string>

#include "config/define_table.h"
#include "config/install_config.h"
#include "driver/com_holders.h"

// Makes every shortcut in document order with COM initialised around the step. False after the
// fatal error box of the first shortcut that could not be saved; later ones are neither made
// nor recorded. Without startMenu (/NOICONS), those in the Start menu (the user's or the common
// one, Programs included) are neither made nor recorded.
bool CreateShortcuts(const InstallConfig& config, const DefineTable& defines, bool startMenu = true);

// Whether a shortcut's expanded destination lies in the Start menu, the user's Programs or the
// common Programs folder.
bool InStartMenu(const std::string& destination, const DefineTable& defines);

// Makes one shortcut file, destination + ".url" or ".lnk", after creating the destination's
// folder chain. The calling thread must have COM initialised. False when the shell object could
// not be made or saved, and when the file name does not fit the shell's 260 UTF-16 units
// (nothing is then saved at all).
bool CreateShortcut(const std::string& target, const std::string& destination, const std::string& description,
                    const std::string& arguments);

// Whether target makes an Internet shortcut: its first seven bytes are exactly "http://".
bool IsInternetShortcut(const std::string& target);
