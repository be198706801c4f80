#pragma once
#include "platform/processes.h"

namespace platform::win32 {

class Win32Processes : public Processes {
public:
    bool endProcessesByName(const std::string& name) override;
};

}  // namespace platform::win32
