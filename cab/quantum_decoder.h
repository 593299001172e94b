// The Quantum frame decoder behind the Quantum codec (quantum.cpp): the window, the position
// and the nine adaptive models of one folder, and the decoding of one frame (one CFDATA block).
#pragma once

#include <cstdint>

#include "cab/quantum_model.h"

namespace cab {
namespace quantum {

// What persists from frame to frame within a folder. The window's bytes also persist across
// resets: a match reaching back before the folder's start copies whatever the window holds.
//
// A new window is not cleared: a match reaching back before anything was written reads zeros,
// and the bytes it reads are cleared when it comes. Until the window is defined throughout, the
// bytes below max(writtenEnd, position) and those from tailCleared to the window's end are.
struct DecoderState {
    uint8_t* window;        // 2^windowBits bytes
    uint32_t windowBits;
    uint32_t windowMask;    // window size - 1
    uint32_t position;      // bytes decoded since the reset; the write index is position & mask
    uint32_t writtenEnd;    // the furthest write index a frame has ended at since the window was made
    uint32_t tailCleared;   // the window size, until a match reads its end
    bool windowDefined;     // every byte is: the window has been filled once, or cleared
    Models models;
};

// Makes a new, uncleared window of 2^windowBits bytes the state's.
void AttachWindow(DecoderState& state, uint8_t* window, uint32_t windowBits);

// Position 0 and the models in their initial state; the window's contents stay.
void ResetDecoder(DecoderState& state);

// Decodes one frame from input[0, inputSize) into output, exactly `wanted` bytes, each byte also
// written to the window. False when the input runs out before the frame is complete (a bit is
// read past the end of the input, even in the last item's bits) or a match runs past the
// wanted size. The work is bounded by the wanted size whatever the input holds.
bool DecodeFrame(DecoderState& state, const uint8_t* input, uint32_t inputSize, uint8_t* output,
                 uint32_t wanted);

}  // namespace quantum
}  // namespace cab
