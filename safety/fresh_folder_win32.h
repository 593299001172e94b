// A fresh folder under a name nobody can guess, for the elevated programs' temporary files.
//
// A temporary folder is one every program of the user may write in: a name that can be
// foreseen (a number counted up, a process id) can be taken first by a folder or a link of
// another user's, which an elevated program would then fill and read from. So the name holds
// 128 bits from the system's random source, the folder is made by a call that fails when
// anything has that name, and it has the given rights from the moment it exists.
#pragma once

#include <cstddef>
#include <string>

// The length of the random part of the name, in hexadecimal digits.
constexpr size_t FreshNameDigits = 32;

// Makes parent + prefix + FreshNameDigits random digits with the rights of descriptorText
// (safety/folder_rights.h); parent ends with a separator. A name in use is replaced by a new
// one a few times. True with the folder's path in folder; false when none could be made, with
// lastTried the last name tried (for a message: what has that name is not ours).
bool CreateFreshFolder(const std::string& parent, const char* prefix, const char* descriptorText, std::string& folder,
                       std::string& lastTried);
