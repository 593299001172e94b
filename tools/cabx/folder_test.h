// `cabx test` for a cabinet of several folders: the folders are decoded side by side, one
// decoder per thread. Each folder is decoded from its start, so folders do not depend on each
// other; a thread takes the next folder no other thread has taken, hashes its entries itself,
// two at a time from a batch of what it decoded, and the lines are printed in entry order as
// they become complete. A cabinet of one folder, or one
// of a set, is tested in one pass instead (the decoder and hashing threads of hash_pipeline.h).
#pragma once

#include <cstdio>
#include <string>

#include "tools/cabx/cabinet_locator.h"

struct CommandFailure {
    std::string name;      // the error's name; empty: no failure
    std::string sentence;
    std::string entry;     // the entry being decoded, if any
};

// Prints "cabx: <name>: <sentence> (entry '<entry>')" on stderr.
void PrintFailure(const CommandFailure& failure);

// Tests the cabinet with up to `threads` decoders side by side, writing the lines to `out`.
// False, with nothing done, when the cabinet has fewer than two folders or belongs to a set;
// otherwise true, with the exit status.
bool TestFoldersSideBySide(const CabinetLocation& location, unsigned threads, std::FILE* out, int& exitStatus);
