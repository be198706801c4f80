#include "platform/win32/off_thread.h"

#include <memory>

#include "platform/win32/handles.h"

namespace platform::win32 {

namespace {

DWORD WINAPI runWork(void* parameter) {
    const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
    (*work)();
    return 0;
}

}  // namespace

bool RunWhileWaiting(std::function<void()> work, const std::function<bool()>& waiting) {
    if (!waiting) {
        work();
        return true;
    }
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    UniqueHandle thread(CreateThread(nullptr, 0, runWork, owned.get(), 0, nullptr));
    if (!thread) {
        (*owned)();
        return true;
    }
    owned.release();  // the thread's own now
    while (WaitForSingleObject(thread.get(), 50) == WAIT_TIMEOUT) {
        if (!waiting()) return false;
    }
    return true;
}

}  // namespace platform::win32
