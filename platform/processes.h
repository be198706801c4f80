#pragma once
#include <string>

namespace platform {

class Processes {
public:
    virtual ~Processes() = default;
    // Ends every process whose executable name (with or without its folder) equals `name`,
    // ASCII letters compared in capitals, in the order of the system's process list. Returns the
    // outcome of the last termination attempted (false when nothing matched).
    virtual bool endProcessesByName(const std::string& name) = 0;
};

}  // namespace platform
