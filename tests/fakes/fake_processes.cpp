/*
 * Ends the shell fake's still-running programs whose path matches after Fold and marks them
 * terminated. Programs that ended at once never count. Returns whether any program was ended.
 */
#include "tests/fakes/fake_processes.h"

#include "tests/fakes/fold.h"

namespace fakes {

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
