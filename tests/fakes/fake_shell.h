#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace fakes {

// Records what the tools ask the shell to open or run; runs nothing.
class FakeShell : public platform::Shell {
public:
    struct Open {
        std::string target;
        platform::WindowHandle owner;
    };
    struct Run {
        std::string program;
        std::string parameters;
        bool hidden;
        unsigned timeoutMs;  // 0 for runAndWait, which has no time-out
    };

    std::vector<Open> opens;
    std::vector<Run> runs;
    // Stands in for the started program (for example it changes the fake files or registry); its
    // result is what runAndWait or runHiddenAndWait returns. Without it every run returns runResult.
    std::function<bool(const Run&)> onRun;
    bool runResult = true;

    void open(const std::string& target, platform::WindowHandle owner) override;
    bool runAndWait(const std::string& program, const std::string& parameters) override;
    bool runHiddenAndWait(const std::string& program, const std::string& parameters, unsigned timeoutMs) override;

private:
    bool run(Run run);
};

}  // namespace fakes
