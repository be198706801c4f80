/*
 * Records open and start requests and simulates program starts against the files fake. Each
 * started program's FakeProcessState is kept in processes, so FakeProcesses and tests can see it
 * and end it.
 */
#include "tests/fakes/fake_shell.h"

#include "platform/errors.h"

namespace fakes {

void FakeShell::open(const std::string& target, platform::WindowHandle owner) {
    opens.push_back({target, owner});
    // onOpen receives the record as stored, after it has been added to opens.
    if (onOpen) onOpen(opens.back());
}

std::unique_ptr<platform::Process> FakeShell::start(const std::string& program, const std::string& parameters,
                                                    platform::ShowMode show, const std::string& outputFile) {
    // Recorded before anything can fail, so failed starts appear in runs too.
    runs.push_back({program, parameters, show == platform::ShowMode::Hidden, outputFile});
    if (!outputFile.empty() && !makeOutputFile(outputFile)) return nullptr;
    // onRun is not called for a program whose file is missing.
    const Outcome outcome = !files_->has(program) ? Outcome::FailsToStart : onRun ? onRun(runs.back()) : Outcome::Ends;
    if (outcome == Outcome::FailsToStart) {
        if (!outputFile.empty()) files_->remove(outputFile);
        return nullptr;
    }
    auto state = std::make_shared<FakeProcessState>();
    state->program = program;
    state->hangs = outcome == Outcome::Hangs;
    // A hanging program keeps exit code 0 until terminate sets it to 1.
    state->exitCode = outcome == Outcome::Fails ? 1 : 0;
    processes.push_back(state);
    return std::make_unique<FakeProcess>(state);
}

// Windows makes the output file before it looks for the program.
bool FakeShell::makeOutputFile(const std::string& path) {
    // An IoError from createRaw turns into false, and start then returns nullptr before it looks
    // at the program.
    try {
        files_->createRaw(path);
        return true;
    } catch (const platform::IoError&) {
        return false;
    }
}

}  // namespace fakes
