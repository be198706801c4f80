#pragma once
#include "platform/shell.h"

namespace platform::win32 {

class Win32Shell : public Shell {
public:
    void open(const std::string& target, WindowHandle owner) override;
    bool runAndWait(const std::string& program, const std::string& parameters) override;
    bool runHiddenAndWait(const std::string& program, const std::string& parameters, unsigned timeoutMs) override;
};

}  // namespace platform::win32
