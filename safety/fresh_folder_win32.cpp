// Fresh folders under random names.
#include "safety/fresh_folder_win32.h"

#include <windows.h>
#include <ntsecapi.h>

#include "safety/folder_security_win32.h"

namespace {

// Collisions of random names do not happen by chance: a name in use was taken on purpose, and a
// few more tries show whether the taking goes on.
constexpr int Attempts = 8;

bool RandomDigits(std::string& digits) {
    unsigned char bytes[FreshNameDigits / 2];
    if (!RtlGenRandom(bytes, sizeof bytes)) return false;
    static const char hex[] = "0123456789abcdef";
    digits.clear();
    for (unsigned char byte : bytes) {
        digits += hex[byte >> 4];
        digits += hex[byte & 15];
    }
    return true;
}

}  // namespace

bool CreateFreshFolder(const std::string& parent, const char* prefix, const char* descriptorText, std::string& folder,
                       std::string& lastTried) {
    folder.clear();
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::string digits;
        if (!RandomDigits(digits)) return false;
        lastTried = parent + prefix + digits;
        if (CreateFolderWithRights(lastTried, descriptorText)) {
            folder = lastTried;
            return true;
        }
        // Only a name in use is worth another try; a refused folder fails the same way again.
        if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}
