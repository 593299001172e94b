// Checking a package before an installer is built from it: the configuration documents and the
// extra defines files are loaded with the installer's own loaders, so a package that the
// installer would refuse is refused here with the same error text (message, line and file).
#pragma once

#include <string>
#include <vector>

#include "config/define_table.h"

struct PackageCheckResult {
    std::string error;                  // the first load error; empty when every document loaded
    std::vector<std::string> warnings;  // texts the installer would show empty, missing pictures ...
    std::vector<std::string> languages; // the package's languages, the default first
};

// cfgFolder is the package's cfg folder; definesFiles are attached in the given order.
// False when a document fails to load (result.error says why).
bool CheckPackage(const std::string& cfgFolder, const std::vector<std::string>& definesFiles,
                  PackageCheckResult& result);

// The languages of a package, the default first (config/package_languages.h), from its defines
// (defines.xml and the attached ones, as the installer holds them) and the names of the files
// under its cfg\. False with the reason for a DefaultLanguage or LanguageBox the installer does
// not take, or anything wrong under cfg\lang\ (every problem, joined by "; ").
bool PackageLanguagesOf(const DefineTable& defines, const std::vector<std::string>& cfgNames,
                        std::vector<std::string>& languages, std::string& error);

// Loads props.xml, install.xml and defines.xml of cfgFolder as the installer's start does, in its
// order: each props.xml string becomes a define of its id, then defines.xml's defines replace
// them. The defines already in the table stay unless a document replaces them. False with the
// first load error's text (message, line and file).
bool LoadPackageDocuments(const std::string& cfgFolder, DefineTable& defines, std::string& error);
