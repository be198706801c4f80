#pragma once
#include <string>
#include <vector>

namespace dnshelper {

// The lines of `ipconfig /all` that head a block of an Ethernet or wireless adapter, whole, in
// the command's order. Only the English wording is recognised.
std::vector<std::string> AdapterHeaders(const std::vector<std::string>& ipconfigLines);

// True when the adapter's block (its header line through the second blank line after it) says
// neither "Media disconnected" nor "TAP-Windows" (OpenVPN's own adapter).
bool IsActiveAdapter(const std::vector<std::string>& ipconfigLines, const std::string& header);

// The header up to, not including, its first colon; empty when it has no colon.
std::string AdapterNameOf(const std::string& header);

// The connection's name as netsh knows it: the adapter name less everything up to and including
// "adapter" and the blank after it. A name without "adapter" is taken whole.
std::string NetshAdapterName(const std::string& adapterName);

}  // namespace dnshelper
