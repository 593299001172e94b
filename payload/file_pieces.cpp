// The names of the pieces of a large file (see file_pieces.h).
#include "payload/file_pieces.h"

namespace {

// A decimal number from 1 to 2^32 - 1 without leading zeros, the whole of `text`.
bool ParseCount(const std::string& text, uint32_t& value) {
    // 4294967295 has 10 digits, so longer text cannot fit. A leading zero rejects "0" and "01",
    // keeping one spelling per number.
    if (text.empty() || text.size() > 10 || text[0] == '0') return false;
    uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + uint64_t(c - '0');
    }
    // Catches 10-digit values above 2^32 - 1, such as 9999999999.
    if (number > UINT32_MAX) return false;
    value = uint32_t(number);
    return true;
}

}  // namespace

std::string PieceName(const std::string& name, uint32_t index, uint32_t count) {
    return name + "|" + std::to_string(index) + "|" + std::to_string(count);
}

bool ParsePieceName(const std::string& entry, std::string& name, uint32_t& index, uint32_t& count) {
    // The fields are found from the right. last == 0 would leave nothing before the count.
    const size_t last = entry.rfind('|');
    if (last == std::string::npos || last == 0) return false;
    // first == 0 would mean an empty name.
    const size_t first = entry.rfind('|', last - 1);
    if (first == std::string::npos || first == 0) return false;
    uint32_t k = 0, n = 0;
    // k = 0 already fails ParseCount; k > n rejects "a|3|2".
    if (!ParseCount(entry.substr(first + 1, last - first - 1), k) || !ParseCount(entry.substr(last + 1), n) || k > n) {
        return false;
    }
    name = entry.substr(0, first);
    index = k;
    count = n;
    return true;
}

bool IsLaterPiece(const std::string& entry) {
    std::string name;
    uint32_t index = 0, count = 0;
    // A malformed entry is no piece, so it is not a later one.
    return ParsePieceName(entry, name, index, count) && index > 1;
}
