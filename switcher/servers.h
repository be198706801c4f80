#pragma once
#include <string>
#include <vector>

namespace switcher {

inline constexpr const char* NoValidServerMessage = "No valid server has been chosen for this configuration";

// The display entry of the server list line that names the address: the address followed by a
// blank occurs in the line followed by a blank. The last such line wins, so an address that ends
// a longer one (1.2.3.4 in 11.2.3.4) takes that line's name too. The message when none does, or
// when the remote line names no address at all.
std::string ServerNameOf(const std::vector<std::string>& ServerLines, const std::string& address);

// A remote line as OpenVPN reads it: "remote" is the line's first word, after any blanks (spaces or
// tabs), and a blank or the line's end follows it. remote-cert-tls and the like are other
// directives; "REMOTE" and "# remote" are no remote lines.
bool ReadsAsRemoteLine(const std::string& line);

// The word after "remote" (a word ends at a space or a tab); empty when none follows.
std::string RemoteAddressOf(const std::string& remoteLine);

// The remote line moved to the new address. In the usual form ("remote" and a space at the line's
// start, no tab): "remote ", the address, and what followed the old address (port, protocol)
// after one blank; "remote " and the address alone when nothing did. Any other form keeps every
// byte of the line but the old address's.
std::string MovedRemoteLine(const std::string& remoteLine, const std::string& address);

}  // namespace switcher
