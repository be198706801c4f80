#include "platform/win32/off_thread.h"

#include "platform/win32/handles.h"

namespace platform::win32 {

namespace {

struct Work {
    void (*run)(void* state);
    std::shared_ptr<void> state;
};

DWORD WINAPI runWork(void* parameter) {
    const std::unique_ptr<Work> work(static_cast<Work*>(parameter));
    work->run(work->state.get());
    return 0;
}

}  // namespace

bool RunWhileWaiting(void (*work)(void* state), std::shared_ptr<void> state, const std::function<bool()>& waiting) {
    if (waiting) {
        auto owned = std::make_unique<Work>(Work{work, state});
        UniqueHandle thread(CreateThread(nullptr, 0, runWork, owned.get(), 0, nullptr));
        if (thread) {
            owned.release();  // the thread's own now
            while (WaitForSingleObject(thread.get(), 50) == WAIT_TIMEOUT) {
                if (!waiting()) return false;
            }
            return true;
        }
    }
    work(state.get());
    return true;
}

}  // namespace platform::win32
