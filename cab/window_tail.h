// The lazily cleared tail of a decoder's window, shared by the LZX and Quantum decoders. A new
// window is not cleared; a match that reaches back before anything was written must read zeros,
// so the bytes it reads are cleared when it comes, and only as far back as it reads. The window
// bytes below `written` are defined (written since the window was made), and so are those from
// `tailCleared` to the window's end.
#pragma once

#include <cstdint>
#include <cstring>

namespace cab {

// Clears the undefined bytes from `source` to the window's end and lowers tailCleared to match;
// true when the whole window is now defined.
inline bool ClearWindowTail(uint8_t* window, uint32_t written, uint32_t source, uint32_t& tailCleared) {
    const uint32_t from = source > written ? source : written;
    if (from < tailCleared) {
        std::memset(window + from, 0, tailCleared - from);
        tailCleared = from;
    }
    return tailCleared <= written;
}

}  // namespace cab
