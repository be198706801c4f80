#pragma once
#include <optional>
#include <string>

namespace tweaker {

inline constexpr int LowestMtu = 1100;
inline constexpr int HighestMtu = 1500;

inline constexpr const char* MtuMessage = "The MTU setting must be a numeric whole number between 1100 and 1500";

// The MTU text with blanks trimmed when it is a whole number from 1100 to 1500; nothing otherwise.
std::optional<std::string> CheckedMtu(const std::string& text);

}  // namespace tweaker
