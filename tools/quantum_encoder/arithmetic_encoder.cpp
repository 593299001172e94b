// Quantum's arithmetic encoder: the mirror image of DecodeSymbol in cab/quantum_decoder.cpp,
// with the standard "bit plus pending opposite bits" output for the underflow case, in which
// the decoder flips bit 14 of its code register.
#include "tools/quantum_encoder/arithmetic_encoder.h"

#include <cstddef>

namespace quantum_encoder {
namespace {

// Bits past the end of the stream that a decoder may read before it stops.
constexpr unsigned LookaheadBits = 2;

// Bits appended most significant first to a byte vector.
class BitSink {
public:
    explicit BitSink(std::vector<uint8_t>& out) : out_(out) {}

    // count 1 to 32
    void Put(uint32_t value, unsigned count) {
        acc_ = (acc_ << count) | (value & (count == 32 ? 0xFFFFFFFFu : (1u << count) - 1));
        filled_ += count;
        while (filled_ >= 8) {
            filled_ -= 8;
            out_.push_back(static_cast<uint8_t>(acc_ >> filled_));
        }
    }

    unsigned Filled() const { return filled_; }
    uint32_t Pending() const { return static_cast<uint32_t>(acc_) & ((1u << filled_) - 1); }

private:
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    unsigned filled_ = 0;  // bits in acc_ not yet stored (0 to 7)
};

// count (1 to 32) bits of packed, most significant first, from bit position `at`.
uint32_t ReadBits(const std::vector<uint8_t>& packed, uint64_t at, unsigned count) {
    const size_t first = static_cast<size_t>(at / 8);
    uint64_t word = 0;
    for (size_t k = 0; k < 8; ++k) word = (word << 8) | (first + k < packed.size() ? packed[first + k] : 0);
    return static_cast<uint32_t>((word << (at % 8)) >> (64 - count));
}

}  // namespace

void ArithmeticEncoder::Start() {
    low_ = 0;
    high_ = 0xFFFF;
    pending_ = 0;
    shifts_ = 0;
    code_.clear();
    codeAcc_ = 0;
    codeAccBits_ = 0;
    codeBitCount_ = 0;
    raw_.clear();
    rawBitCount_ = 0;
}

void ArithmeticEncoder::PutCode(uint32_t value, unsigned count) {
    codeAcc_ = (codeAcc_ << count) | (value & (count == 32 ? 0xFFFFFFFFu : (1u << count) - 1));
    codeAccBits_ += count;
    codeBitCount_ += count;
    while (codeAccBits_ >= 8) {
        codeAccBits_ -= 8;
        code_.push_back(static_cast<uint8_t>(codeAcc_ >> codeAccBits_));
    }
}

void ArithmeticEncoder::Emit(uint32_t bit) {
    PutCode(bit, 1);
    for (; pending_ != 0;) {
        const unsigned count = pending_ < 32 ? pending_ : 32;
        PutCode(bit ? 0 : 0xFFFFFFFFu, count);
        pending_ -= count;
    }
}

void ArithmeticEncoder::Encode(cab::quantum::Model& model, unsigned entry) {
    const uint32_t range = high_ - low_ + 1;
    const uint32_t total = model.cumFreq[0];
    const uint32_t low = low_;
    high_ = (low + model.cumFreq[entry] * range / total - 1) & 0xFFFF;
    low_ = (low + model.cumFreq[entry + 1] * range / total) & 0xFFFF;
    cab::quantum::UpdateModel(model, entry);

    // The leading bits L and H share are settled, all in one step: the first with the pending
    // bits, the rest as they are. After them the top bits differ, and an underflow shift keeps
    // them different, so the underflow shifts come last.
    const uint32_t differ = (low_ ^ high_) & 0xFFFF;
    const unsigned settled = differ == 0 ? 16 : unsigned(__builtin_clz(differ)) - 16;
    if (settled != 0) {
        Emit(high_ >> 15);
        if (settled > 1) PutCode(high_ >> (16 - settled), settled - 1);
        low_ = (low_ << settled) & 0xFFFF;
        high_ = ((high_ << settled) | ((1u << settled) - 1)) & 0xFFFF;
        shifts_ += settled;
    }
    while ((low_ & 0x4000) && !(high_ & 0x4000)) {
        ++pending_;
        low_ = ((low_ & 0x3FFF) << 1) & 0xFFFF;
        high_ = (((high_ | 0x4000) << 1) | 1) & 0xFFFF;
        ++shifts_;
    }
}

void ArithmeticEncoder::Raw(uint32_t value, unsigned bits) {
    if (bits == 0) return;
    raw_.push_back({16 + shifts_, value, bits});
    rawBitCount_ += bits;
}

void ArithmeticEncoder::Finish(std::vector<uint8_t>& out) {
    // The decoder's code register ends up holding the 16 bits after its last shift; make them
    // the value L, which lies in the final range. Its top bit settles the pending bits.
    Emit(low_ >> 15);
    PutCode(low_ & 0x7FFF, 15);
    if (codeAccBits_ != 0) code_.push_back(static_cast<uint8_t>(codeAcc_ << (8 - codeAccBits_)));

    // The raw values go in between the code bits, each before the code bit the decoder reads
    // after it; the code bits between them are copied up to 32 at a time.
    BitSink sink(out);
    uint64_t copied = 0;
    auto copyCode = [&](uint64_t upTo) {
        while (copied < upTo) {
            const unsigned count = static_cast<unsigned>(upTo - copied < 32 ? upTo - copied : 32);
            sink.Put(ReadBits(code_, copied, count), count);
            copied += count;
        }
    };
    for (const RawValue& raw : raw_) {
        copyCode(raw.atCodeBit < codeBitCount_ ? raw.atCodeBit : codeBitCount_);
        sink.Put(raw.value, raw.bits);
    }
    copyCode(codeBitCount_);
    // Pad the last byte with zero bits, and give the decoder at least two bits beyond what it
    // reads: 7-Zip's Quantum decoder looks two bits further ahead than the stream needs and
    // rejects a frame whose bytes end before them (a byte more than that it rejects too).
    const unsigned filled = sink.Filled();
    const unsigned spare = filled == 0 ? 0 : 8 - filled;
    if (filled != 0) out.push_back(static_cast<uint8_t>(sink.Pending() << (8 - filled)));
    if (spare < LookaheadBits) out.push_back(0);
}

}  // namespace quantum_encoder
