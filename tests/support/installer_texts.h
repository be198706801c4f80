#pragma once
// The installer's texts as the user sees them, for its unit and end-to-end tests alike. They are
// stated here, not taken from the program, so that a changed text fails the tests.
#include <string>

namespace installer_texts {

inline const std::string Caption = "ZELVO OpenVPN Installer";
inline const std::string Question = "We need to download some updated files. Continue?";
inline const std::string DownloadProblem =
    "Unable to download required files. Please re-install Vantigo from our website then try again.";
inline const std::string Install64 = "64-bit versions of OpenVPN will be uninstalled. Continue with installation?";
inline const std::string NocturoQuestion = "Do you wish to install the files required for ZELVO Nocturo?";
inline const std::string NotAFileName =
    "The configuration name cannot be used as a file name. Please leave out \\ / : * ? \" < > | and do not use a "
    "name Windows reserves, such as CON or NUL.";
inline const std::string NameTooLong =
    "The configuration name is too long to be used as a file name in OpenVPN's configuration folder. "
    "Please enter a shorter name.";
inline const std::string NotAnAddress =
    "The server address is not an IP address or a host name. Please enter only the address, such as "
    "198.51.100.7 or vpn.example.com, without a port or http://.";

}  // namespace installer_texts
