#include "platform/win32/off_thread.h"

#include <windows.h>

#include <atomic>

#include "platform/win32/handles.h"

namespace platform::win32 {

// What the caller and the thread share; the last of the two to let go closes it.
struct WaitingWorker::Line {
    UniqueHandle go{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    UniqueHandle done{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    std::atomic<bool> quit{false};
    // Set by the caller before `go`, cleared by the thread before `done`.
    void (*work)(void* state) = nullptr;
    std::shared_ptr<void> state;
};

namespace {

DWORD WINAPI serve(void* parameter) {
    const std::unique_ptr<std::shared_ptr<WaitingWorker::Line>> held(
        static_cast<std::shared_ptr<WaitingWorker::Line>*>(parameter));
    WaitingWorker::Line& line = **held;
    for (;;) {
        WaitForSingleObject(line.go.get(), INFINITE);
        if (line.quit) return 0;
        line.work(line.state.get());
        line.state.reset();
        SetEvent(line.done.get());
    }
}

}  // namespace

WaitingWorker::~WaitingWorker() {
    if (!line_) return;
    line_->quit = true;
    SetEvent(line_->go.get());
}

bool WaitingWorker::run(void (*work)(void* state), std::shared_ptr<void> state, const std::function<bool()>& waiting) {
    if (!waiting) {
        work(state.get());
        return true;
    }
    if (!line_) {
        auto line = std::make_shared<Line>();
        if (line->go && line->done) {
            auto held = std::make_unique<std::shared_ptr<Line>>(line);
            if (UniqueHandle thread{CreateThread(nullptr, 0, serve, held.get(), 0, nullptr)}) {
                held.release();  // the thread's own now
                line_ = std::move(line);
            }
        }
    }
    if (!line_) {
        work(state.get());
        return true;
    }
    // Work given up earlier may still be under way.
    if (busy_ && WaitForSingleObject(line_->done.get(), 0) != WAIT_OBJECT_0) return false;
    line_->work = work;
    line_->state = std::move(state);
    busy_ = true;
    SetEvent(line_->go.get());
    while (WaitForSingleObject(line_->done.get(), 50) == WAIT_TIMEOUT) {
        if (!waiting()) return false;
    }
    busy_ = false;
    return true;
}

}  // namespace platform::win32
