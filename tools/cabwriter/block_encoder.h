// BlockEncoder: how a compression method plugs into the cabinet writer.
//
// The writer cuts every folder's uncompressed stream (its files' bytes back to back) into
// blocks of exactly BlockInputSize bytes, the last block of a folder being shorter (1 to
// BlockInputSize bytes). It hands the blocks of one folder to one encoder, in order, and stores
// each result as the data of one CFDATA block whose cbUncomp is the block's input size. The
// writer owns the cabinet layout (headers, file list, block headers, checksums, folder splits);
// an encoder only turns input blocks into compressed bytes.
//
// The contract an encoder keeps:
//   - Reset() is called before the first block of every folder. After it the encoder must not
//     refer to anything it saw before: a decoder starts every folder afresh.
//   - EncodeBlock() gets the folder's blocks in order and appends the cbData bytes of one CFDATA
//     block to `out` (which the writer hands over empty). The encoder may keep state from block
//     to block within a folder (history window, adaptive models); the decoder is given the same
//     blocks in the same order. `last` is true for the folder's last block, the only one that
//     may be shorter than BlockInputSize.
//   - A block's output may not exceed maxCompressedSize bytes, the compressed-data buffer the
//     cabinet reader sets up for the method (BlockInputSize plus 12 for MSZIP, 10240 for
//     Quantum, 6144 for LZX) and never more than 65535 (cbData is 16 bits). The writer checks
//     it and fails the cabinet when it is exceeded, so an encoder must fall back to an
//     uncompressed form of its method when compression does not pay.
//   - The output depends only on the input blocks (no time, no addresses, no randomness):
//     the same files must give a byte-identical cabinet.
//   - Failures are reported by returning false with a message in `error`; nothing throws.
//   - A method without an uncompressed form of its own (Quantum) may instead have a folder
//     whose every block would not shrink written as a stored folder (method 0): it answers
//     StoresUnshrinkableFolders, and the writer asks NextBlockWillNotShrink of each block of a
//     folder before encoding it, holding the blocks back while every answer is yes. At the first
//     no it encodes the held blocks (read again) and goes on as usual; when the folder ends
//     first, the held blocks are stored as they are. Every block asked about is encoded, in
//     order, unless the folder ends up stored.
//
// Adding a method (LZX, Quantum): write its encoder in a file of its own with a factory
// function, and add one row to the method table in block_encoders.cpp (its name on the command
// line, the method number, the window range). Nothing in cabinet_writer.cpp changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cabwriter {

// Uncompressed bytes of every CFDATA block but a folder's last.
constexpr uint32_t BlockInputSize = 32768;

class BlockEncoder {
public:
    virtual ~BlockEncoder() = default;

    // The CFFOLDER typeCompress word of the folders this encoder writes: the method in bits
    // 0-3, the window parameter in bits 8-12 (LZX: window bits 15..21; Quantum: 10..21).
    uint16_t typeCompress = 0;
    // Largest cbData this encoder may produce for one block (see above).
    uint32_t maxCompressedSize = BlockInputSize;

    virtual bool Reset(std::string& error) = 0;
    virtual bool EncodeBlock(const uint8_t* input, uint32_t size, bool last, std::vector<uint8_t>& out,
                             std::string& error) = 0;

    // Methods whose block depends only on its own bytes and the previous block's (MSZIP, whose
    // history is that block; stored) may have their blocks encoded side by side: EncodeBlockAfter
    // then encodes one block as EncodeBlock would after `previous` (empty at a folder's start).
    // The writer gives such blocks to several encoders at once; the bytes are the same.
    virtual bool BlocksAreIndependent() const { return false; }
    virtual bool EncodeBlockAfter(const uint8_t* previous, uint32_t previousSize, const uint8_t* input,
                                  uint32_t size, bool last, std::vector<uint8_t>& out, std::string& error) {
        error = "this method encodes its blocks in order only";
        return false;
    }

    // See the contract above: methods that store a folder rather than code data that does not
    // shrink.
    virtual bool StoresUnshrinkableFolders() const { return false; }
    virtual bool NextBlockWillNotShrink(const uint8_t* /*input*/, uint32_t /*size*/) { return false; }
};

// A compression choice as the tools take it on the command line: "none", "mszip", and for
// methods with a window "name:bits" (for instance "lzx:21"); the window defaults per method.
// The level trades time for size: from MinLevel, the fastest, to MaxLevel, the smallest
// cabinet; 0 takes the method's default. The same level gives the same bytes on every run.
struct CompressionChoice {
    uint16_t method = 0;      // 0 stored, 1 MSZIP, 2 Quantum, 3 LZX
    uint16_t windowBits = 0;  // 0 for methods without a window
    uint16_t level = 0;       // MinLevel to MaxLevel; 0: the method's default (DefaultLevel)
};

constexpr uint16_t MinLevel = 1;
constexpr uint16_t MaxLevel = 9;

// Parses a choice; false with a message naming the known methods when it is not one of them.
bool ParseCompression(const std::string& text, CompressionChoice& choice, std::string& error);

// Sets choice.level from the command line's text (a number from MinLevel to MaxLevel); false
// with a message otherwise, and for a method that has no levels (none).
bool ParseLevel(const std::string& text, CompressionChoice& choice, std::string& error);

// The level a choice of level 0 stands for; 0 for a method without levels.
uint16_t DefaultLevel(uint16_t method);

// The names the command line accepts, for usage texts ("none|mszip").
std::string CompressionNames();

// How hard the LZX and Quantum match finders search at a level: the hash-chain candidates they
// look at per position, the match length that ends a search early (LZX; 0 for Quantum, whose
// finder has its own), and the candidates looked at one position on, where the parser weighs
// putting a match off by a byte. The top level looks furthest.
struct MatchSearch {
    uint32_t depth;
    uint32_t niceLength;
    uint32_t lazyDepth;
};
MatchSearch MatchSearchForLevel(uint16_t method, uint16_t level);

// A new encoder for the choice; null with a message when the method or window is not supported.
std::unique_ptr<BlockEncoder> MakeBlockEncoder(const CompressionChoice& choice, std::string& error);

// The encoders that exist, one factory each (block_encoders.cpp lists them by method).
// level is MinLevel to MaxLevel.
std::unique_ptr<BlockEncoder> MakeStoredEncoder();
std::unique_ptr<BlockEncoder> MakeMszipEncoder(uint16_t level);
std::unique_ptr<BlockEncoder> MakeQuantumEncoder(uint16_t windowBits, uint16_t level);  // 10 to 21
std::unique_ptr<BlockEncoder> MakeLzxEncoder(uint16_t windowBits, uint16_t level);      // 15 to 21

}  // namespace cabwriter
