#include "tweaker/nocturo_switch.h"

#include "common/text.h"

namespace tweaker {

std::string BinDirOf(std::string_view exePath) {
    const std::size_t lastSeparator = exePath.rfind('\\');
    if (lastSeparator == std::string_view::npos || lastSeparator == 0) return {};
    const std::string_view folder = exePath.substr(0, lastSeparator);
    return common::Contains(folder, "bin") ? std::string(folder) : std::string();
}

}  // namespace tweaker
