// The compression methods the writer knows: their command-line names, method numbers, window
// ranges and encoder factories. A new method is one row here plus its encoder file.
#include "tools/cabwriter/block_encoder.h"

#include <algorithm>

#include "cab/cab_format.h"

namespace cabwriter {
namespace {

struct MethodRow {
    const char* name;
    uint16_t method;
    uint16_t minWindowBits;  // 0 and 0: the method has no window
    uint16_t maxWindowBits;
    uint16_t defaultWindowBits;
    // The level of a choice that names none; 0: the method has no levels. MSZIP's packs faster
    // than gcab -z on one core into a smaller cabinet (measured on Windows binaries by
    // bench/pack_bench.sh); LZX and Quantum keep their best, the reason to choose them.
    uint16_t defaultLevel;
    // Null while the method has no encoder: it is named in messages but refused.
    std::unique_ptr<BlockEncoder> (*make)(uint16_t windowBits, uint16_t level);
};

std::unique_ptr<BlockEncoder> MakeStored(uint16_t, uint16_t) { return MakeStoredEncoder(); }
std::unique_ptr<BlockEncoder> MakeMszip(uint16_t, uint16_t level) { return MakeMszipEncoder(level); }

static_assert(MinLevel >= 1 && MaxLevel <= 9, "a level is one digit on the command line");

const MethodRow Methods[] = {
    {"none", cab::MethodStored, 0, 0, 0, 0, MakeStored},
    {"mszip", cab::MethodMszip, 0, 0, 0, 5, MakeMszip},
    {"quantum", cab::MethodQuantum, 10, 21, 21, MaxLevel, MakeQuantumEncoder},
    {"lzx", cab::MethodLzx, 15, 21, 21, MaxLevel, MakeLzxEncoder},
};

const MethodRow* FindMethod(uint16_t method) {
    for (const MethodRow& row : Methods) {
        if (row.method == method) return &row;
    }
    return nullptr;
}

}  // namespace

std::string CompressionNames() {
    std::string names;
    for (const MethodRow& row : Methods) {
        if (!row.make) continue;
        if (!names.empty()) names += '|';
        names += row.name;
    }
    return names;
}

bool ParseCompression(const std::string& text, CompressionChoice& choice, std::string& error) {
    std::string name = text;
    std::string window;
    size_t colon = text.find(':');
    if (colon != std::string::npos) {
        name = text.substr(0, colon);
        window = text.substr(colon + 1);
    }
    for (const MethodRow& row : Methods) {
        if (name != row.name) continue;
        if (!row.make) {
            error = "compression method '" + name + "' is not available yet (use " + CompressionNames() + ")";
            return false;
        }
        choice.method = row.method;
        choice.windowBits = row.defaultWindowBits;
        choice.level = 0;
        if (colon == std::string::npos) return true;
        bool digits = !window.empty() && window.size() <= 2 &&
                      window.find_first_not_of("0123456789") == std::string::npos;
        unsigned bits = digits ? unsigned(std::stoul(window)) : 0;
        if (row.maxWindowBits == 0 || !digits || bits < row.minWindowBits || bits > row.maxWindowBits) {
            error = row.maxWindowBits == 0
                        ? "compression method '" + name + "' takes no window size"
                        : "window bits of '" + name + "' must be " + std::to_string(row.minWindowBits) +
                              " to " + std::to_string(row.maxWindowBits);
            return false;
        }
        choice.windowBits = uint16_t(bits);
        return true;
    }
    error = "unknown compression method '" + text + "' (use " + CompressionNames() + ")";
    return false;
}

// The look one position on takes fewer candidates: putting a match off pays only for a clearly
// better one, which the nearest candidates hold, and deep looks there found far matches whose
// offsets cost more later than they saved (on game data, LZX level 9 with 64 candidates at both
// positions packed larger than level 5, and Quantum's level 5 packs smallest with one). LZX's
// top level stops at 32 candidates: 64 took twice the time for 0.6% on binaries and nothing on
// game data. Quantum's parse gains more from depth (1% on binaries from 32 to 64 candidates).
MatchSearch MatchSearchForLevel(uint16_t method, uint16_t level) {
    static const MatchSearch LzxSearches[MaxLevel - MinLevel + 1] = {
        {1, 16, 1},  {2, 16, 1},  {4, 24, 1},   {6, 32, 2},  {8, 32, 2},
        {12, 48, 3}, {16, 64, 4}, {24, 128, 6}, {32, 257, 8}};
    static const MatchSearch QuantumSearches[MaxLevel - MinLevel + 1] = {
        {1, 0, 1},  {2, 0, 1},  {4, 0, 1},  {6, 0, 1},   {8, 0, 1},
        {12, 0, 2}, {16, 0, 4}, {32, 0, 8}, {64, 0, 16}};
    const MatchSearch* searches = method == cab::MethodLzx ? LzxSearches : QuantumSearches;
    return searches[std::clamp(level, MinLevel, MaxLevel) - MinLevel];
}

uint16_t DefaultLevel(uint16_t method) {
    const MethodRow* row = FindMethod(method);
    return row ? row->defaultLevel : 0;
}

bool ParseLevel(const std::string& text, CompressionChoice& choice, std::string& error) {
    const MethodRow* row = FindMethod(choice.method);
    if (row && row->defaultLevel == 0) {
        error = std::string("compression method '") + row->name + "' has no levels";
        return false;
    }
    const bool digits = text.size() == 1 && text[0] >= '0' + MinLevel && text[0] <= '0' + MaxLevel;
    if (!digits) {
        error = "--level takes " + std::to_string(MinLevel) + " (fastest) to " + std::to_string(MaxLevel) +
                " (smallest), not '" + text + "'";
        return false;
    }
    choice.level = uint16_t(text[0] - '0');
    return true;
}

std::unique_ptr<BlockEncoder> MakeBlockEncoder(const CompressionChoice& choice, std::string& error) {
    const MethodRow* row = FindMethod(choice.method);
    if (!row || !row->make) {
        error = "no encoder for compression method " + std::to_string(choice.method);
        return nullptr;
    }
    if (row->maxWindowBits != 0 &&
        (choice.windowBits < row->minWindowBits || choice.windowBits > row->maxWindowBits)) {
        error = std::string("window bits of '") + row->name + "' must be " + std::to_string(row->minWindowBits) +
                " to " + std::to_string(row->maxWindowBits);
        return nullptr;
    }
    uint16_t level = choice.level ? choice.level : row->defaultLevel;
    if (row->defaultLevel != 0 && (level < MinLevel || level > MaxLevel)) {
        error = "compression level " + std::to_string(level) + " is not " + std::to_string(MinLevel) + " to " +
                std::to_string(MaxLevel);
        return nullptr;
    }
    std::unique_ptr<BlockEncoder> encoder = row->make(choice.windowBits, level);
    if (!encoder) error = std::string("could not set up the ") + row->name + " encoder";
    return encoder;
}

}  // namespace cabwriter
