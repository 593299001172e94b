// Reading the installer's own payload chain (payload/payload_chain.h) into the Workspace.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct PayloadChainResult {
    // Texts of the defines records in file order: the one nearest the start of the file first.
    std::vector<std::string> attachedDefines;
    bool cabinetWritten = false;
    // A message of its own for the one failure that has one (the cabinet could not be created);
    // empty otherwise. The caller reports every failure with its general message as well.
    std::string message;
};

// Reads the installer's payload: every cabinet record is copied to cabinetFile (creating the
// folders on the way; a second cabinet record rewrites it, so the one nearest the start of the
// file remains), every defines record's text is collected. Records handled before a failure
// stay handled.
bool ReadPayloadChain(std::FILE* file, const std::string& cabinetFile, PayloadChainResult& result);
