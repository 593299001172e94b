// The uninstaller's exit codes: with /S they are its only report. When several apply, the
// highest one is given.
#pragma once

enum UninstallExit : int {
    ExitRemoved = 0,        // everything the log names is gone
    ExitDeclined = 1,       // the player answered No: nothing was changed
    ExitUsage = 2,          // the command line is not [/S] [LOG]
    ExitLogUnreadable = 3,  // the log is missing or cannot be read
    ExitNotALog = 4,        // the file holds no install log (nothing was changed)
    ExitAtRestart = 5,      // removed, except files in use that go when Windows restarts
    ExitRefused = 6,        // removed, except entries of the log the removal rules refuse
    ExitLeftOver = 7,       // some things could not be removed, neither now nor at the restart
    ExitNoCopy = 8,         // the copy in TMP that does the work could not be started
};
