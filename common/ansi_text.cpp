#include "common/ansi_text.h"

namespace common {

std::string NotAnsiMessage(std::string_view fieldName) {
    return "The " + std::string(fieldName) +
           " contains characters that OpenVPN cannot read, so it was not saved. Please use other characters.";
}

}  // namespace common
