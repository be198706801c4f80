#pragma once
#include <string>
#include <string_view>

namespace fakes {

// ASCII letters in lower case: Windows compares paths, registry keys and value names this way.
inline std::string Fold(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

}  // namespace fakes
