/*
 * Declares the service that ends running processes started from one image file.
 */
#pragma once
#include "platform/processes.h"

namespace platform::win32 {

class Win32Processes : public Processes {
public:
    bool endProcessesOfImage(const std::string& path) override;
};

}  // namespace platform::win32
