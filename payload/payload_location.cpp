// Locating the installer's cabinet record and collecting its defines texts.
#include "payload/payload_location.h"

#include "payload/payload_chain.h"

// result is not cleared first, so the records found add to whatever the caller passed in.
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
            // The walk reaches records nearer the start later, so the cabinet nearest the start
            // overwrites any found before it.
            case CabinetRecord:
                result.hasCabinet = true;
                result.cabinet.offset = record.offset;
                result.cabinet.length = record.length;
                return true;
            case SliceTableRecord: {
                std::string data;
                return ReadRecordBytes(file, record.offset, record.length, data) && ParseSliceTable(data, result.slices);
            }
            case ChunkTableRecord: {
                std::string data;
                // The flag is set before parsing, so it stays true even when the table then fails
                // to parse and the walk fails.
                result.hasChunkTable = true;
                return ReadRecordBytes(file, record.offset, record.length, data) && ParseChunkTable(data, result.chunks);
            }
            default:
                // Types outside these cases that the walk lets through are only the stub.
                return true;  // the stub record
        }
    });
}

bool ChunkTableCoversPayload(const PayloadChainResult& payload) {
    const std::vector<ChunkedFile>& files = payload.chunks.files;
    // One entry for the cabinet record plus one per slice, for example 3 files for 2 slices.
    if (!payload.hasChunkTable || !payload.hasCabinet || files.size() != payload.slices.size() + 1) return false;
    // The size is cast to signed to compare with the int64 cabinet length. A size above INT64_MAX
    // turns negative and does not match.
    if (int64_t(files[0].size) != payload.cabinet.length) return false;
    for (size_t i = 0; i < payload.slices.size(); ++i) {
        if (files[i + 1].size != payload.slices[i].size) return false;
    }
    return true;
}
