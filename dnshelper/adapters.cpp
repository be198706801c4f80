#include "dnshelper/adapters.h"

#include "common/text.h"

namespace dnshelper {

std::vector<std::string> AdapterHeaders(const std::vector<std::string>& ipconfigLines) {
    std::vector<std::string> headers;
    for (const std::string& line : ipconfigLines) {
        if (common::Contains(line, "Wireless LAN adapter") || common::Contains(line, "Ethernet adapter")) {
            headers.push_back(line);
        }
    }
    return headers;
}

bool IsActiveAdapter(const std::vector<std::string>& ipconfigLines, const std::string& header) {
    bool active = false;
    int blankLines = 0;
    for (const std::string& line : ipconfigLines) {
        if (line == header) active = true;
        if (!active || blankLines >= 2) continue;
        if (common::Contains(line, "Media disconnected")) active = false;
        if (common::Contains(line, "TAP-Windows")) active = false;
        if (common::Trim(line).empty()) ++blankLines;
    }
    return active;
}

std::string AdapterNameOf(const std::string& header) {
    const auto colon = header.find(':');
    return colon == std::string::npos ? std::string() : header.substr(0, colon);
}

std::string NetshAdapterName(const std::string& adapterName) {
    constexpr std::string_view Adapter = "adapter";
    const auto at = adapterName.find(Adapter);
    if (at == std::string::npos) return adapterName;
    const auto start = at + Adapter.size() + 1;
    return start < adapterName.size() ? adapterName.substr(start) : std::string();
}

}  // namespace dnshelper
