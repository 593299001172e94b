// mksetup's progress on a terminal: one line redrawn in place while the cabinet is compressed,
//
//     mksetup: [#########           ]  45%  135.2 of 300.4 MB  24.6 MB/s
//
// and nothing at all when stderr is not a terminal, so that logs and tests stay clean.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The line for `done` of `total` bytes after `seconds`, without a line ending; every field has a
// fixed width so that a redraw covers the line before it.
std::string FormatProgress(uint64_t done, uint64_t total, double seconds);

// A progress callback for the cabinet writer that redraws the line on stderr at most ten times a
// second and ends it with a newline when done reaches total; null when stderr is no terminal.
std::function<void(uint64_t done, uint64_t total)> TerminalProgress();
