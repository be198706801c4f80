#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// A native window handle, opaque above the platform layer (0 for none).
using WindowHandle = std::uintptr_t;
// Something the window layer's message pump can wait on (a process handle on Windows).
using WaitHandle = std::uintptr_t;

inline constexpr unsigned Forever = 0xFFFFFFFFu;

// A program started by the shell.
class Process {
public:
    virtual ~Process() = default;
    // What the window layer waits on while the windows keep painting.
    virtual WaitHandle waitHandle() const = 0;
    // Waits at most `timeoutMs` without taking any window message; true once the program has ended.
    virtual bool wait(unsigned timeoutMs) = 0;
    // Ends a program that outstayed its time.
    virtual void terminate() = 0;
    // What an ended program returned (0 for success by the usual rule).
    virtual unsigned long exitCode() = 0;
};

enum class ShowMode { Normal, Hidden };

class Shell {
public:
    virtual ~Shell() = default;
    // The shell's "open" verb on a document, program or address, no parameters, no working
    // folder, SW_SHOWNORMAL. Failures are silent, as the tools want them.
    virtual void open(const std::string& target, WindowHandle owner) = 0;
    // Starts the program at its full path with the parameters, in the current folder, without
    // waiting. When `outputFile` is given, the program's standard output and error go into that
    // file, created anew; one in a folder that does not exist keeps the program from starting.
    // nullptr when the program could not be started, and then no output file is left. Waiting
    // belongs to the window layer (ui::Application::waitFor), so the windows keep painting meanwhile.
    virtual std::unique_ptr<Process> start(const std::string& program, const std::string& parameters, ShowMode show,
                                           const std::string& outputFile = {}) = 0;
};

}  // namespace platform
