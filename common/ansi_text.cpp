/*
 * Refuses field text the ANSI code page cannot hold, showing an information box that names the
 * field, before the text reaches a file.
 */
#include "common/ansi_text.h"

namespace common {

std::string NotAnsiMessage(std::string_view fieldName) {
    return "The " + std::string(fieldName) +
           " contains characters that OpenVPN cannot read, so it was not saved. Please use other characters.";
}

bool FitsAnsiFile(platform::Services& s, const std::string& text, std::string_view fieldName) {
    if (s.files.isAnsiText(text)) return true;
    s.prompts.info(NotAnsiMessage(fieldName));
    return false;
}

}  // namespace common
