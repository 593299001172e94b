// The uninstaller's exit codes: with /S they are its only report. When several apply, the
// highest one is given.
#pragma once

#include <cstddef>

enum UninstallExit : int {
    ExitRemoved = 0,        // everything the log names is gone
    ExitDeclined = 1,       // the player answered No: nothing was changed
    ExitUsage = 2,          // the command line is not [/S] [LOG]
    ExitLogUnreadable = 3,  // the log is missing or cannot be read
    ExitNotALog = 4,        // the file holds no install log (nothing was changed)
    ExitAtRestart = 5,      // removed, except files in use that go when Windows restarts
    ExitRefused = 6,        // removed, except entries of the log the removal rules refuse
    ExitLeftOver = 7,       // some things could not be removed, neither now nor at the restart
    ExitLogNotTrusted = 8,  // the log is not the one the install recorded: changed after the
                            // install, or naming another install's entry (nothing was changed)
};

// The code of a finished uninstall from what it could not do.
inline int FinishedExitCode(size_t atRestart, size_t refused, size_t leftOver) {
    if (leftOver) return ExitLeftOver;
    if (refused) return ExitRefused;
    if (atRestart) return ExitAtRestart;
    return ExitRemoved;
}
