#include "tests/fakes/fake_shell.h"

namespace fakes {

void FakeShell::open(const std::string& target, platform::WindowHandle owner) { opens.push_back({target, owner}); }

std::unique_ptr<platform::Process> FakeShell::start(const std::string& program, const std::string& parameters,
                                                    platform::ShowMode show, const std::string& outputFile) {
    runs.push_back({program, parameters, show == platform::ShowMode::Hidden, outputFile});
    const Outcome outcome = onRun ? onRun(runs.back()) : Outcome::Ends;
    if (outcome == Outcome::FailsToStart) return nullptr;
    auto state = std::make_shared<FakeProcessState>();
    state->hangs = outcome == Outcome::Hangs;
    processes.push_back(state);
    return std::make_unique<FakeProcess>(state);
}

}  // namespace fakes
