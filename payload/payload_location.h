// Reading the installer's own payload chain (payload/payload_chain.h): where its cabinet lies,
// and the texts of its defines records. The cabinet is read where it lies, never copied out.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "filerange/file_range.h"
#include "payload/chunk_table.h"
#include "payload/slice_table.h"

struct PayloadChainResult {
    // Texts of the defines records in file order: the one nearest the start of the file first.
    std::vector<std::string> attachedDefines;
    bool hasCabinet = false;
    // The cabinet record's bytes in the installer file. Of several, the one nearest the start of
    // the file.
    FileRange cabinet;
    // The data files beside the installer that hold the cabinets after the first, in order.
    std::vector<Slice> slices;
    // The digests of the cabinet record's chunks and the slices' (older installers have none).
    bool hasChunkTable = false;
    ChunkTable chunks;
};

// Walks the installer's payload: the cabinet record's place is kept (a later one found by the
// walk, which runs from the end, replaces an earlier find), every defines record's text is
// collected, the slice table is read (a table that is not well-formed fails the walk). Records
// handled before a failure stay handled.
bool ReadPayloadChain(std::FILE* file, PayloadChainResult& result);

// True when the payload has a chunk table for exactly its cabinet record and its slices, at
// their sizes: then every byte the installer reads of them can be checked.
bool ChunkTableCoversPayload(const PayloadChainResult& payload);
