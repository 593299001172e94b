// The account of a run that /LOG="file" asks for: plain text, one line per step and per
// failure, the exit code last. Package managers and deployment tools keep it; a silent run,
// which shows no box, says here why it failed. Lines come from the user-interface thread and
// the workers alike. Without /LOG nothing is written.
#pragma once

#include <string>

// Creates (or replaces) the file; false when it cannot be made (the run goes on without it).
bool OpenRunLog(const std::string& path);

// Appends "hh:mm:ss text" and a line break, when a run log is open.
void RunLog(const std::string& text);

// Writes the exit code's line and closes the file.
void CloseRunLog(int exitCode);
