/*
 * Implements the platform Shell on Win32: open hands a target to the shell, and start launches a
 * program, returning nullptr when it cannot.
 */
#pragma once
#include "platform/shell.h"

namespace platform::win32 {

class Win32Shell : public Shell {
public:
    void open(const std::string& target, WindowHandle owner) override;
    std::unique_ptr<Process> start(const std::string& program, const std::string& parameters, ShowMode show,
                                   const std::string& outputFile = {}) override;
};

}  // namespace platform::win32
