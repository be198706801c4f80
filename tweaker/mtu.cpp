#include "tweaker/mtu.h"

#include <algorithm>

#include "common/text.h"

namespace tweaker {

std::optional<std::string> CheckedMtu(const std::string& text) {
    const std::string value = common::Trim(text);
    if (value.empty()) return std::nullopt;
    int number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        // Held just above the range, so a long run of digits cannot overflow.
        number = std::min(number * 10 + (c - '0'), HighestMtu + 1);
    }
    if (number < LowestMtu || number > HighestMtu) return std::nullopt;
    return value;
}

}  // namespace tweaker
