// Reporting a damaged chunk (see damaged_payload.h).
#include "driver/damaged_payload.h"

#include <string>

#include "config/paths.h"
#include "driver/extraction_state.h"
#include "driver/installer_state.h"
#include "driver/messages.h"
#include "driver/run_log.h"

// Reads the record the last extraction left in Extraction(); the chunk number and byte range are
// turned to decimal text once, so the run log and the box show the same values.
bool ReportDamagedPayload() {
    const ExtractionState& extraction = Extraction();
    const std::string& path = extraction.DamagedFile;
    // An empty path means no chunk differed, so nothing is recorded and the caller carries on.
    if (path.empty()) return false;
    const std::string chunk = std::to_string(extraction.DamagedChunk);
    const std::string from = std::to_string(extraction.DamagedFirstByte);
    const std::string to = std::to_string(extraction.DamagedLastByte);
    // NoteFailure keeps only the first code recorded, so an earlier failure stays the silent exit
    // code, while ExitCode below is set regardless.
    NoteFailure(ExitPayloadUnreadable);
    RunLog("Damaged: " + path + ", chunk " + chunk + ", bytes " + from + " to " + to);
    // The path is split for the text's markers: file gets its name part, folder its directory part
    // with a backslash added.
    FatalMessage(SetupText(TextId::SliceDamaged, {{"file", FileNamePart(path)},
                                                  {"folder", DirectoryPart(path) + "\\"},
                                                  {"chunk", chunk},
                                                  {"from", from},
                                                  {"to", to}}));
    Installer().ExitCode = ExitPayloadUnreadable;
    return true;
}
