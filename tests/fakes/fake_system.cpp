#include "tests/fakes/fake_system.h"

namespace fakes {

namespace {

// Latin-1 capitals U+00C0 to U+00DE (not U+00D7, the multiplication sign) are C3 80 to C3 9E in
// UTF-8; their small letters are 0x20 higher in the second byte.
bool IsLatinCapital(unsigned char second) { return second >= 0x80 && second <= 0x9E && second != 0x97; }
bool IsLatinSmall(unsigned char second) { return second >= 0xA0 && second <= 0xBE && second != 0xB7; }

std::string MapCase(const std::string& text, bool toUpper) {
    std::string result = text;
    for (std::size_t i = 0; i < result.size(); ++i) {
        char& c = result[i];
        if (toUpper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z')) {
            c = static_cast<char>(toUpper ? c - 0x20 : c + 0x20);
        } else if (static_cast<unsigned char>(c) == 0xC3 && i + 1 < result.size()) {
            char& second = result[++i];
            auto byte = static_cast<unsigned char>(second);
            if (toUpper ? IsLatinSmall(byte) : IsLatinCapital(byte)) {
                second = static_cast<char>(toUpper ? byte - 0x20 : byte + 0x20);
            }
        }
    }
    return result;
}

}  // namespace

std::string FakeSystem::lower(const std::string& text) { return MapCase(text, false); }

std::string FakeSystem::upper(const std::string& text) { return MapCase(text, true); }

}  // namespace fakes
