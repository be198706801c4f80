#pragma once
#include <functional>
#include <memory>

namespace platform::win32 {

// A thread of its own for one caller's blocking calls, made at the first call and kept for the
// next: a thread started for every call would cost more than most calls (a read of what has
// already arrived), several milliseconds each under Wine.
class WaitingWorker {
public:
    WaitingWorker() = default;
    // The thread ends once its current work has ended; this does not wait for it.
    ~WaitingWorker();
    WaitingWorker(WaitingWorker&&) noexcept = default;
    WaitingWorker& operator=(WaitingWorker&&) noexcept = delete;
    WaitingWorker(const WaitingWorker&) = delete;
    WaitingWorker& operator=(const WaitingWorker&) = delete;

    // Runs `work(state)` on the thread while the calling thread asks `waiting` about every 50 ms
    // whether to go on waiting. True when the work has ended; false when `waiting` said no, and
    // from then on while that work has not ended. Work given up runs on to its own end; it
    // touches only `state`, which the thread shares until then. Without `waiting` (or without a
    // thread to be had) the work runs on the calling thread.
    bool run(void (*work)(void* state), std::shared_ptr<void> state, const std::function<bool()>& waiting);

    // What the caller and the thread share (off_thread.cpp).
    struct Line;

private:
    std::shared_ptr<Line> line_;
    bool busy_ = false;
};

}  // namespace platform::win32
