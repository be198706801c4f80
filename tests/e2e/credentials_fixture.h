#pragma once
// What the credentials tool's end-to-end files share: its captions and the box it shows when no
// OpenVPN is registered.
#include <string>

namespace e2e::credentials {

inline const std::string OpenVpnKey = "SOFTWARE\\OpenVPN";
inline const std::string Caption = "ZELVO OpenVPN username/password";
// The application title, which its boxes carry, is not the window caption.
inline const std::string AppTitle = "ZELVO username/password";
inline const std::string NotFound = "No version of OpenVPN found on your device. Please install OpenVPN from ZELVO.";

}  // namespace e2e::credentials
