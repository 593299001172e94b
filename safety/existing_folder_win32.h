// An install folder that exists before the install: what it is, and taking it over.
#pragma once

#include <string>

enum class ExistingFolder {
    Missing,          // the walk will make it, with the game folder's rights
    Safe,             // only the administrators (and the system) may change what it holds
    OthersMayChange,  // another user may: it can be taken over
    Link,             // a link, reached through one, or a file: never taken over
};

// Judges the folder at path, reached by the link-safe walk. empty is set when it holds nothing.
ExistingFolder JudgeExistingFolder(const std::string& path, bool& empty);

// Makes the folder at path the administrators': its owner the Administrators, its access list
// GameFolderRights, and what it holds (links aside, which are not entered) owned by them too and
// inheriting those rights alone. False when the folder cannot be reached, is a drive's root, or
// the system refuses.
bool TakeOverFolder(const std::string& path);
