#pragma once
#include <string>
#include <string_view>

namespace fakes {

// SHA-256 (FIPS 180-4) of the bytes, in lower-case hex, as the platform's files service gives it.
std::string Sha256Hex(std::string_view bytes);

}  // namespace fakes
