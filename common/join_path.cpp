// JoinPath apart from the name checks of paths.cpp, so that a program that only joins paths does
// not carry them.
#include <algorithm>
#include <cstddef>

#include "common/paths.h"

namespace common {

std::string JoinPath(std::string_view folder, std::string_view name) {
    const bool separate = !folder.empty() && folder.back() != '\\' && folder.back() != '/';
    // Made whole at once, filled with the separator, the two parts copied over their places: the
    // smallest code of the ways to build it, which every program carries.
    std::string path(folder.size() + (separate ? 1 : 0) + name.size(), '\\');
    std::copy(folder.begin(), folder.end(), path.begin());
    std::copy(name.begin(), name.end(), path.end() - static_cast<std::ptrdiff_t>(name.size()));
    return path;
}

}  // namespace common
