// The CabinetExtractor: takes from one cabinet every entry whose name begins with a prefix and
// writes it below a destination folder, the prefix removed from its name, its folders created,
// its date, time and attributes taken from the cabinet.
//
// It reads the cabinet twice: a counting pass that skips every entry (so the decoder reads no
// data block) and sums the disk space the whole cabinet needs and the bytes under the prefix,
// then the extracting pass. When the selected entries lie in several folders, the extracting
// pass runs once per processor, side by side: each walks the list with a decoder of its own and
// takes the folders nobody has taken yet, so every folder is decoded once. Over a set of
// cabinets the passes walk every cabinet and take groups of folders instead (cab/set_folders.h):
// a folder that goes on into the next cabinet stays with one pass, which follows it there, and
// so do the pieces of a large file. Progress goes to the shared extraction state, which the
// progress pages poll from the user-interface thread: the total over every pass, and one entry
// at a time.
#pragma once

#include <string>

#include <vector>

#include "driver/payload_sources.h"

// Extracts the entries of the cabinet whose names begin with prefix (byte for byte) into
// destination, which is joined to the rest of each name as it stands (so it ends with a
// separator, or is empty). Resets SpaceNeeded and the byte counters and sets SelectedBytes from
// the counting pass; appends every file it opens to ExtractedFiles, in the cabinet's order, also
// when it fails. An entry whose name would leave the destination (a ".." component, a drive, a
// leading separator, a name Windows cannot hold) or whose path is too long even for the file
// API's long form ends the extraction with failure before anything of it is written.
// The cabinet is sources.files[0], the next cabinets of a set the others, each read through its
// held handle and checked chunk by chunk before any byte of it is decoded (chunk_reader.h); a
// cabinet the set names that is none of them is not opened. A chunk that is not the installer's
// ends every pass at once, and is named in the shared state's DamagedFile and DamagedChunk.
bool Extract(const PayloadSources& sources, const std::string& prefix, const std::string& destination);

// Disk space an entry of this size takes in SpaceNeeded: rounded down to a multiple of 32768,
// plus 32768.
int64_t RoundedEntrySpace(uint32_t size);

// True when a name (prefix removed) stays below the folder it is joined to.
bool IsSafeRelativeName(const std::string& name);

// Resets the progress and starts the PrepareWorker thread, which extracts ExtractPrefix of the
// payload into ExtractDestination and then publishes WorkerDone. False when the thread
// could not start (WorkerDone and ExtractFailed are then set, so the page ends at once).
bool StartPrepareWorker();

// The reset both workers do before they start: WorkerDone cleared, percentages 0, no entry name.
void ResetWorkerProgress();
