// Locating the installer's cabinet record and collecting its defines texts.
#include "payload/payload_location.h"

#include "payload/payload_chain.h"

bool ReadPayloadChain(std::FILE* file, PayloadChainResult& result) {
    return WalkPayloadChain(file, [&](const PayloadRecord& record) {
        switch (record.type) {
            case DefinesRecord: {
                std::string text;
                if (!ReadRecordText(file, record.offset, record.length, text)) return false;
                // The walk runs from the end, so each text goes in front of those found so far.
                result.attachedDefines.insert(result.attachedDefines.begin(), text);
                return true;
            }
            case CabinetRecord:
                result.hasCabinet = true;
                result.cabinet.offset = record.offset;
                result.cabinet.length = record.length;
                return true;
            case SliceTableRecord: {
                std::string data;
                return ReadRecordBytes(file, record.offset, record.length, data) && ParseSliceTable(data, result.slices);
            }
            default:
                return true;  // the stub record
        }
    });
}
