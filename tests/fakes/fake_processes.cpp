#include "tests/fakes/fake_processes.h"

#include "tests/fakes/fold.h"

namespace fakes {

namespace {

// Windows lists a process by its file name alone, so a name with a folder never matches.
std::string FileName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

}  // namespace

bool FakeProcesses::endProcessesByName(const std::string& name) {
    ended.push_back(name);
    bool outcome = false;
    for (const auto& process : shell_->processes) {
        const bool running = process->hangs && !process->terminated;
        if (running && Fold(FileName(process->program)) == Fold(name)) {
            process->terminated = true;
            outcome = true;
        }
    }
    return outcome;
}

bool FakeProcesses::endProcessesOfImage(const std::string& path) {
    endedImages.push_back(path);
    bool outcome = false;
    for (const auto& process : shell_->processes) {
        const bool running = process->hangs && !process->terminated;
        if (running && Fold(process->program) == Fold(path)) {
            process->terminated = true;
            outcome = true;
        }
    }
    return outcome;
}

}  // namespace fakes
