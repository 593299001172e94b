// Shared body of the codec fuzz targets: feeds a decoder of the cabinet reader's Codec interface
// frame by frame, as the reader does. Input layout: one byte of window bits, then frames, each a
// 16-bit little-endian length (cut to what is left) and that many bytes; every frame asks for
// 32768 output bytes, or for a shorter output when the length's top bit is set. Each frame's
// input sits at the end of an allocation of exactly its size, so over-reads fault under ASan.
// Property: no crash, no over-read, no hang, output never larger than asked.
//
// Speed: a decoder is created once per codec and window size and reset between inputs (as the
// reader resets it between folders), so no input pays for allocating and clearing a window of up
// to 2 MB; the window then holds what earlier inputs left, which a reset decoder may read as it
// would read any window's bytes. An input asks for output in proportion to its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cab/codec.h"

inline void* FuzzAlloc(uint32_t size) { return std::malloc(size); }
inline void FuzzFree(void* memory) { std::free(memory); }

// One decoder per window size, made on first use and kept for the process's life.
struct CachedDecoder {
    bool tried = false;
    void* handle = nullptr;  // null: the codec refuses this window size
    uint32_t blockSize = 32768;
    uint32_t inputSize = 0;
};

inline int FuzzCodecFrames(const cab::Codec& codec, const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static CachedDecoder decoders[32];
    static std::vector<uint8_t> output;
    CachedDecoder& decoder = decoders[data[0] & 0x1F];
    if (!decoder.tried) {
        decoder.tried = true;
        cab::CodecConfig config;
        config.windowBits = data[0] & 0x1F;
        config.cpuType = 1;
        if (codec.create(&decoder.blockSize, config, FuzzAlloc, FuzzFree, &decoder.inputSize, &decoder.handle) !=
            cab::CodecOk) {
            decoder.handle = nullptr;
        }
    }
    if (!decoder.handle) return 0;
    void* handle = decoder.handle;
    codec.reset(handle);
    const uint32_t blockSize = decoder.blockSize, inputSize = decoder.inputSize;
    if (output.size() < blockSize) output.resize(blockSize);
    // Output asked for is what an input costs (a frame of garbage still decodes to all it is
    // asked for), so an input may ask for four bytes per byte it has, as real frames of
    // compressible data hold, and for four blocks at most: enough to carry every state from
    // frame to frame.
    const uint32_t outputBudget = uint32_t(size < 16384 ? 4 * size + 1024 : 4 * 32768);
    uint32_t asked = 0;
    size_t at = 1;
    while (at + 2 <= size && asked < outputBudget) {
        uint32_t word = data[at] | uint32_t(data[at + 1]) << 8;
        at += 2;
        size_t length = word & 0x7FFF;
        if (length > size - at) length = size - at;
        if (length > inputSize) length = inputSize;
        uint8_t* frame = static_cast<uint8_t*>(std::malloc(length ? length : 1));
        if (length) std::memcpy(frame, data + at, length);
        at += length;
        uint32_t wanted = (word & 0x8000) ? 1 + (length * 131) % blockSize : blockSize;
        if (wanted > outputBudget - asked) wanted = outputBudget - asked;
        asked += wanted;
        uint32_t produced = wanted;
        cab::CodecResult result = codec.decompress(handle, frame, static_cast<uint32_t>(length), output.data(), &produced);
        std::free(frame);
        if (result == cab::CodecOk && produced > wanted) __builtin_trap();
        if (result != cab::CodecOk) codec.reset(handle);
    }
    return 0;
}
