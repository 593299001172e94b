// The end of a run whose payload was found changed: whichever step read the damaged chunk (the
// Prepare step's cfg\ or the install's files\), the player is told which file and which of its
// chunks, the run log says it too, and the run ends with the payload's exit code.
#pragma once

// When the last extraction found a damaged chunk: reports it and returns true (the run is then
// being abandoned). False, doing nothing, when it found none.
bool ReportDamagedPayload();
