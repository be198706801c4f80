#include "common/paths.h"

#include <array>
#include <string_view>

#include "common/text.h"

namespace common {

namespace {

bool IsForbiddenCharacter(char c) {
    return static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
}

// Windows opens the device for these names whatever extension follows, and ignores blanks before
// the extension.
bool IsDeviceName(const std::string& name) {
    std::string_view base(name);
    base = base.substr(0, base.find('.'));
    while (!base.empty() && base.back() == ' ') {
        base.remove_suffix(1);
    }
    static constexpr std::array<std::string_view, 6> fixed = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view device : fixed) {
        if (EqualsIgnoringAsciiCase(base, device)) {
            return true;
        }
    }
    if (base.size() < 4 || (!EqualsIgnoringAsciiCase(base.substr(0, 3), "COM") &&
                            !EqualsIgnoringAsciiCase(base.substr(0, 3), "LPT"))) {
        return false;
    }
    std::string_view number = base.substr(3);
    // The digits 0 to 9, and the superscripts one to three in UTF-8.
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

// UTF-16 units of UTF-8 text: one per character, two for those beyond the basic plane (the
// ones with a four-byte sequence).
std::size_t Utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) ++length;
        if (byte >= 0xF0) ++length;
    }
    return length;
}

constexpr std::size_t MaxName = 255;
constexpr std::size_t MaxPath = 259;
constexpr std::size_t RewriteRoom = 9;

}  // namespace

bool FitsInFolder(const std::string& folder, const std::string& fileName) {
    const std::size_t name = Utf16Length(fileName) + RewriteRoom;
    return name <= MaxName && Utf16Length(folder) + 1 + name <= MaxPath;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        if (IsForbiddenCharacter(c)) {
            return false;
        }
    }
    if (name.back() == ' ' || name.back() == '.') {
        return false;
    }
    return !IsDeviceName(name);
}

}  // namespace common
