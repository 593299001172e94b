// Copying the installer's cabinet record to the Workspace and collecting its defines texts.
#include "driver/payload_copy.h"

#include "config/paths.h"
#include "payload/payload_chain.h"

bool ReadPayloadChain(std::FILE* file, const std::string& cabinetFile, PayloadChainResult& result) {
    return WalkPayloadChain(file, [&](const PayloadRecord& record) {
        switch (record.type) {
            case DefinesRecord: {
                std::string text;
                if (!ReadRecordText(file, record.offset, record.length, text)) return false;
                // The walk runs from the end, so each text goes in front of those found so far.
                result.attachedDefines.insert(result.attachedDefines.begin(), text);
                return true;
            }
            case CabinetRecord: {
                MakeDirectories(DirectoryPart(cabinetFile));
                std::FILE* out = std::fopen(cabinetFile.c_str(), "wb");
                if (!out) {
                    result.message = "Unable to Create Cab '" + cabinetFile + "'";
                    return false;
                }
                bool copied = CopyFileRange(file, record.offset, record.length, out);
                bool closed = std::fclose(out) == 0;
                result.cabinetWritten = true;
                return copied && closed;
            }
            default:
                return true;  // the stub record
        }
    });
}
