// The files the extraction writes: an entry's file opened for writing with its folders made, a
// later piece of a large file opened to go on where the pieces before it ended, and a file
// closed with the cabinet's date, time and attributes. Handles are C run-time descriptors, as
// the decoder's write and close functions take them.
//
// The installer runs as administrator and writes where other users may have been before it:
// every file and folder is reached by the link-safe walk (safety/link_safe_walk.h), and each
// folder made gets the rights of its place (driver/game_folders.h).
#pragma once

#include <cstdint>
#include <string>

#include "safety/link_safe_walk.h"

// The folders a pass holds open: most entries share their folders, and under Wine every open
// costs a round trip to the server.
struct OutputFolders {
    OutputFolders();
    FolderRightsPlan plan;
    FolderChain chain;
};

// Makes an entry's file for writing, replacing what stands at its name; -1 when it cannot.
int OpenEntryOutput(OutputFolders& folders, const std::string& path);

// Opens the file of a large file's earlier pieces to append the next one; -1 when it cannot.
int OpenPieceOutput(const std::string& path);

// Closes an entry's file, giving it the cabinet's date and time (local time, DOS form), and
// once its last piece is in, the cabinet's attributes.
void CloseEntryOutput(int handle, const std::string& path, uint16_t date, uint16_t time, uint16_t attributes,
                      bool lastPiece);
