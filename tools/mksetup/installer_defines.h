// The defines of an installer file as the installer holds them once its configuration is
// loaded (setup/wizard.cpp): InstallName's default from its start-up, each props.xml string under
// its id, defines.xml over them, then the defines texts attached to the payload, in file order.
// mksetup reads them to name the Add/Remove Programs entry the installer will write.
#pragma once

#include <string>
#include <vector>

#include "config/define_table.h"
#include "config/entry_defines.h"

// Unpacks cfg\ from the installer's cabinet with the project's decoder into a scratch folder,
// as the installer unpacks it into its Workspace, and loads the documents there with the
// installer's own loaders; attachedDefines are the texts of its defines records in file order.
// False with a message when cfg\ cannot be unpacked or a document fails to load (the file then
// named as cfg\NAME). cfgNames, when given, receives the names of the files below cfg\ as
// the cabinet gives them, relative to it.
bool ReadInstallerDefines(const std::string& installerPath, const std::vector<std::string>& attachedDefines,
                          DefineTable& defines, std::string& error, std::vector<std::string>* cfgNames = nullptr);
