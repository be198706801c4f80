#pragma once
#include <string>
#include <vector>

#include "platform/processes.h"
#include "tests/fakes/fake_shell.h"
#include "tests/fakes/sibling.h"

namespace fakes {

// Ends the programs the shell fake started that still run, as Windows ends the processes of one
// executable file, and records the paths asked for.
class FakeProcesses : public platform::Processes {
public:
    explicit FakeProcesses(FakeShell& shell) : shell_(shell) {}

    // The paths asked for by endProcessesOfImage.
    std::vector<std::string> endedImages;

    bool endProcessesOfImage(const std::string& path) override;

private:
    Sibling<FakeShell> shell_;
};

}  // namespace fakes
