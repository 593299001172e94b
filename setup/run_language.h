// The language of the run, chosen once cfg\ is unpacked and before the package's texts are read:
// /LANG's, else the player's in the language box or the match of the Windows UI language (see
// config/package_languages.h for the rules).
#pragma once

#include <string>
#include <vector>

struct InstallerState;

// Sets installer.Language and installer.ChosenFiles and writes the run log's line on the choice;
// defaultLanguage receives the package's default. False when the player cancelled the language
// box: the run is then to be abandoned.
bool ChooseRunLanguage(InstallerState& installer, std::string& defaultLanguage);

// The names below cfg\ of the files the Prepare step unpacked into destination.
std::vector<std::string> CfgNames(const std::vector<std::string>& extracted, const std::string& destination);
