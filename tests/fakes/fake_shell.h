#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/shell.h"
#include "tests/fakes/fake_files.h"
#include "tests/fakes/sibling.h"

namespace fakes {

// What became of a started program; outlives the process object the tool held.
struct FakeProcessState {
    std::string program;  // its full path, as started
    bool hangs = false;
    bool terminated = false;
    unsigned long exitCode = 0;
    // The longest wait asked for at each wait, in order.
    std::vector<unsigned> waits;
};

// A started program that has either ended at once or hangs until it is ended.
class FakeProcess : public platform::Process {
public:
    explicit FakeProcess(std::shared_ptr<FakeProcessState> state) : state_(std::move(state)) {}
    platform::WaitHandle waitHandle() const override { return 0; }
    bool wait(unsigned timeoutMs) override {
        state_->waits.push_back(timeoutMs);
        return !state_->hangs || state_->terminated;
    }
    void terminate() override {
        state_->terminated = true;
        state_->exitCode = 1;
    }
    unsigned long exitCode() override { return state_->exitCode; }

private:
    std::shared_ptr<FakeProcessState> state_;
};

// Records what the tools ask the shell to open or start, and starts fake programs as Windows
// would: only a program whose file is in the files fake starts; the output file is made anew in
// the files fake, and one in a folder that does not exist keeps the program from starting; a
// program that does not start leaves no output file. What a started program does is up to onRun.
class FakeShell : public platform::Shell {
public:
    explicit FakeShell(FakeFiles& files) : files_(files) {}

    struct Open {
        std::string target;
        platform::WindowHandle owner;
    };
    struct Run {
        std::string program;
        std::string parameters;
        bool hidden;
        std::string outputFile;
    };
    // What the started program does, as the test wants it. FailsToStart: its file is there, but
    // Windows cannot start it (not a program, say). Fails: it ends at once with exit code 1.
    enum class Outcome { Ends, Hangs, FailsToStart, Fails };

    std::vector<Open> opens;
    // Looks at what the shell is asked to open, at that moment (whether the tool holds it, say).
    std::function<void(const Open&)> onOpen;
    std::vector<Run> runs;
    // Stands in for the started program (for example it changes the fake files or registry, or
    // writes into the output file) and says how it goes. Without it every program ends at once.
    std::function<Outcome(const Run&)> onRun;
    // The programs started, in start order, so a test can see which were ended.
    std::vector<std::shared_ptr<FakeProcessState>> processes;

    void open(const std::string& target, platform::WindowHandle owner) override;
    std::unique_ptr<platform::Process> start(const std::string& program, const std::string& parameters,
                                             platform::ShowMode show, const std::string& outputFile = {}) override;

private:
    bool makeOutputFile(const std::string& path);

    Sibling<FakeFiles> files_;
};

}  // namespace fakes
