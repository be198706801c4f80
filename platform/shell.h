#pragma once
#include <cstdint>
#include <string>

namespace platform {

// A native window handle, opaque above the platform layer (0 for none).
using WindowHandle = std::uintptr_t;

class Shell {
public:
    virtual ~Shell() = default;
    // The shell's "open" verb on a document, program or address, no parameters, no working
    // folder, SW_SHOWNORMAL. Failures are silent, as the tools want them.
    virtual void open(const std::string& target, WindowHandle owner) = 0;
    // Starts a program with parameters and waits for it to end while keeping the window's
    // messages flowing. False when it could not be started.
    virtual bool runAndWait(const std::string& program, const std::string& parameters) = 0;
    // Starts a program hidden (SW_HIDE) in the current folder and waits for it at most
    // `timeoutMs`. False when it could not be started or did not end in time.
    virtual bool runHiddenAndWait(const std::string& program, const std::string& parameters,
                                  unsigned timeoutMs) = 0;
};

}  // namespace platform
