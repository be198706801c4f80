#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/adapters.h"
#include "platform/internet.h"
#include "platform/processes.h"

namespace platform {

// Stand in for a service a program never uses, so that the program does not carry its Win32 code:
// the tools that fetch nothing have no internet, and only the DNS helper lists adapters and ends
// programs.
class NoInternet : public Internet {
public:
    std::unique_ptr<InternetSession> open(const std::string&) override { return nullptr; }
    bool head(const std::string&) override { return false; }
    std::string lastError() override { return "this program does not use the internet"; }
};

class NoAdapters : public Adapters {
public:
    std::vector<Adapter> list() override { return {}; }
};

class NoProcesses : public Processes {
public:
    bool endProcessesOfImage(const std::string&) override { return false; }
};

}  // namespace platform
