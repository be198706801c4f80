#pragma once
#include <string>
#include <vector>

#include "platform/processes.h"

namespace fakes {

// Records the names of the processes the tools end.
class FakeProcesses : public platform::Processes {
public:
    std::vector<std::string> ended;
    bool result = false;  // what endProcessesByName returns (false: nothing matched)

    bool endProcessesByName(const std::string& name) override {
        ended.push_back(name);
        return result;
    }
};

}  // namespace fakes
