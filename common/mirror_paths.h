#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "zelvo_settings.h"

namespace common {

// The provider's download mirrors by role: first, second and third. The launcher and the
// switcher use only the third.
inline constexpr std::array<std::string_view, 3> DownloadMirrors = {
    settings::FirstMirror, settings::SecondMirror, settings::ThirdMirror};
inline constexpr std::size_t ThirdMirrorIndex = 2;

// The installer's HEAD probe on every machine, below every mirror's base address. The paths of the
// files the mirrors serve are in suite_files.h.
inline constexpr std::string_view ProbePath = "files1/ob32-c_rehash";

// The address of a path below a mirror.
inline std::string MirrorUrl(std::size_t mirror, std::string_view path) {
    return std::string(DownloadMirrors[mirror]).append(path);
}

}  // namespace common
