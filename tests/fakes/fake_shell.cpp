#include "tests/fakes/fake_shell.h"

namespace fakes {

void FakeShell::open(const std::string& target, platform::WindowHandle owner) { opens.push_back({target, owner}); }

bool FakeShell::runAndWait(const std::string& program, const std::string& parameters) {
    return run({program, parameters, false, 0});
}

bool FakeShell::runHiddenAndWait(const std::string& program, const std::string& parameters, unsigned timeoutMs) {
    return run({program, parameters, true, timeoutMs});
}

bool FakeShell::run(Run run) {
    runs.push_back(run);
    return onRun ? onRun(run) : runResult;
}

}  // namespace fakes
