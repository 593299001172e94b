// The SHA-256 of a whole file: of each slice, which the slice table carries, and of the
// installer, which a winget manifest carries.
#pragma once

#include <string>

#include "payload/sha256.h"

// False with a message when the file cannot be read to its end.
bool HashFile(const std::string& path, Sha256Digest& digest, std::string& error);
