#pragma once
#include <string>
#include <vector>

namespace platform {

// What kind of network an adapter connects to, as Windows types it.
enum class AdapterKind { Ethernet, Wireless, Other };

// One network adapter as Windows knows it, whatever the display language.
struct Adapter {
    // The connection's name, as the user sees it in the network connections and netsh knows it.
    std::string name;
    // The hardware's (or driver's) description.
    std::string description;
    AdapterKind kind = AdapterKind::Other;
    // True when the adapter is up (its cable or wireless network is connected).
    bool connected = false;
};

class Adapters {
public:
    virtual ~Adapters() = default;
    // The PC's network adapters in the system's order. Raises platform::SystemError, with a text
    // that says what failed, when Windows does not give the list.
    virtual std::vector<Adapter> list() = 0;
};

}  // namespace platform
