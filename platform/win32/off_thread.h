#pragma once
#include <functional>
#include <memory>

namespace platform::win32 {

// Runs `work(state)` on a thread of its own while the calling thread asks `waiting` about every
// 50 ms whether to go on waiting. True when the work has ended; false when `waiting` said no. The
// work then runs on to its own end; it touches only `state`, which the thread shares until then.
// Without `waiting` (or without a thread to be had) the work runs on the calling thread.
bool RunWhileWaiting(void (*work)(void* state), std::shared_ptr<void> state, const std::function<bool()>& waiting);

}  // namespace platform::win32
