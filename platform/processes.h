#pragma once
#include <string>

namespace platform {

class Processes {
public:
    virtual ~Processes() = default;
    // Ends every process started from this very file (its full path; letters compared without
    // case), in the order of the system's process list: a program of the same file name in another
    // folder keeps running. Returns the outcome of the last termination attempted.
    virtual bool endProcessesOfImage(const std::string& path) = 0;
};

}  // namespace platform
