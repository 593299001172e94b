// The cross-decoder soak: cabinets that the writer makes of random data shapes (words, PE-like
// code, runs, noise, mixtures) in a method and window chosen per round, with entry sizes around
// multiples of the 32768-byte frame, must decode to their source bytes in cabx, cabextract and
// 7-Zip alike. A stream that one decoder reads differently is a construct the encoder must not
// write, even where the format allows it.
//
// By default a fixed set of rounds runs (./run test). ZEL_SOAK_SECONDS turns it into a run of
// that many seconds from a seed of the clock (./run fuzz); ZEL_SOAK_FINDINGS names a folder
// where each disagreement's cabinet is kept, with a line in findings.txt saying what it was.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/common/test_files.h"
#include "tests/tools/tool_test_support.h"

namespace {

using cabwriter::CabinetEntry;

const char* const Words[] = {"the", "game", "level", "player", "texture", "sound", "map", "of", "and", "data",
                             "enemy", "score", "\n", "  ", "settings", "0", "1024", "model", "shader", "save"};

std::string WordText(std::mt19937& random, size_t size) {
    std::string text;
    while (text.size() < size) text += std::string(Words[random() % 20]) + ' ';
    text.resize(size);
    return text;
}

// x86-like code: CALLs (0xE8) to a few targets between short runs of other bytes, tables of
// little-endian addresses and zero padding, as in the sections of a game's executables.
std::string PeLike(std::mt19937& random, size_t size) {
    std::string data;
    const uint32_t targets[] = {0x401000, 0x402340, 0x40A000, 0x410F00};
    while (data.size() < size) {
        switch (random() % 4) {
        case 0: {
            data += char(0xE8);
            uint32_t target = targets[random() % 4] - uint32_t(data.size());
            for (int i = 0; i < 4; ++i) data += char(target >> (8 * i));
            break;
        }
        case 1:
            for (int i = 0, n = int(random() % 12); i < n; ++i) data += char("\x55\x8B\xEC\x83\xC4\x89\x45\xFC"[random() % 8]);
            break;
        case 2:
            for (int i = 0; i < 8; ++i) {
                uint32_t address = 0x400000 + (random() % 0x20000);
                for (int b = 0; b < 4; ++b) data += char(address >> (8 * b));
            }
            break;
        default: data += std::string(random() % 64, '\0');
        }
    }
    data.resize(size);
    return data;
}

std::string Runs(std::mt19937& random, size_t size) {
    std::string data;
    while (data.size() < size) data += std::string(1 + random() % 600, char(random() % 4));
    data.resize(size);
    return data;
}

std::string Shape(std::mt19937& random, int shape, size_t size) {
    switch (shape) {
    case 0: return WordText(random, size);
    case 1: return PeLike(random, size);
    case 2: return Runs(random, size);
    case 3: return tooltest::RandomBytes(size, random());
    default: {
        std::string mixed;
        while (mixed.size() < size) mixed += Shape(random, int(random() % 4), 1 + random() % 40000);
        mixed.resize(size);
        return mixed;
    }
    }
}

// Around a multiple of the frame, or anywhere up to 300 KB.
size_t EntrySize(std::mt19937& random) {
    if (random() % 2) return (1 + size_t(random() % 10)) * 32768 + size_t(random() % 7) - 3;
    return random() % 300000;
}

std::string MethodOf(std::mt19937& random) {
    switch (random() % 4) {
    case 0: return "mszip";
    case 1: return "quantum:" + std::to_string(15 + random() % 7);
    case 2: return "none";
    default: return "lzx:" + std::to_string(15 + random() % 7);
    }
}

struct Decoder {
    const char* name;
    std::string before, after;  // around the quoted output folder; the cabinet follows
};

TEST(CodecSoak, EveryDecoderGivesTheSourceBack) {
    const char* secondsText = std::getenv("ZEL_SOAK_SECONDS");
    const char* findingsText = std::getenv("ZEL_SOAK_FINDINGS");
    const double seconds = secondsText ? std::atof(secondsText) : 0;
    const std::string findings = findingsText ? findingsText : TestFilePath("findings");
    const uint32_t firstSeed = secondsText ? uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) : 1;
    const auto start = std::chrono::steady_clock::now();

    std::vector<Decoder> decoders = {{"cabx", tooltest::Quote(CABX_PATH) + " extract -d ", ""}};
    if (tooltest::HaveProgram("cabextract")) decoders.push_back({"cabextract", "cabextract -q -d ", ""});
    if (tooltest::HaveProgram("7zz")) decoders.push_back({"7zz", "7zz x -y -bd -o", ""});

    int rounds = 0, disagreements = 0;
    for (uint32_t seed = firstSeed;; ++seed) {
        if (secondsText ? std::chrono::steady_clock::now() - start >= std::chrono::duration<double>(seconds)
                        : seed >= firstSeed + 24) {
            break;
        }
        ++rounds;
        std::mt19937 random(seed);
        cabwriter::CabinetOptions options;
        const std::string method = MethodOf(random);
        std::string error;
        ASSERT_TRUE(cabwriter::ParseCompression(method, options.compression, error)) << error;
        std::vector<CabinetEntry> entries;
        for (int i = 0, count = 1 + int(random() % 3); i < count; ++i) {
            const int shape = int(random() % 5);
            entries.push_back(tooltest::MemoryEntry("e" + std::to_string(i) + ".bin", Shape(random, shape, EntrySize(random))));
        }
        // Now and then a block repeated at the window's full reach, the encoder's largest offset.
        if (options.compression.windowBits != 0 && random() % 4 == 0) {
            const std::string block = tooltest::RandomBytes((size_t(1) << options.compression.windowBits) - 3 - random() % 4, seed);
            entries.push_back(tooltest::MemoryEntry("far.bin", block + block));
        }
        const std::string cabinet = tooltest::WriteTestCabinet(entries, options, "soak.cab");
        ASSERT_FALSE(cabinet.empty());
        const auto expected = tooltest::ExpectedTree(entries);
        for (const Decoder& decoder : decoders) {
            const auto got = tooltest::ExtractWithTool(decoder.before, decoder.after + " " + tooltest::Quote(cabinet));
            if (got == expected) continue;
            ++disagreements;
            std::filesystem::create_directories(findings);
            const std::string kept = findings + "/soak-" + std::to_string(seed) + "-" + decoder.name + ".cab";
            std::filesystem::copy_file(cabinet, kept, std::filesystem::copy_options::overwrite_existing);
            std::ofstream(findings + "/findings.txt", std::ios::app)
                << "seed " << seed << ", " << method << ": " << decoder.name << " differs from the source; " << kept << "\n";
            ADD_FAILURE() << "seed " << seed << ", " << method << ": " << decoder.name << " differs; kept as " << kept;
        }
    }
    std::printf("soak: %d rounds, %zu decoders, %d disagreements\n", rounds, decoders.size(), disagreements);
}

}  // namespace
