#pragma once
#include <functional>

namespace platform::win32 {

// Runs blocking work on a thread of its own while the calling thread asks `waiting` about every
// 50 ms whether to go on waiting. True when the work has ended; false when `waiting` said no. The
// work then runs on to its own end, so it must own, or share, everything it touches. Without
// `waiting` (or without a thread to be had) the work runs on the calling thread.
bool RunWhileWaiting(std::function<void()> work, const std::function<bool()>& waiting);

}  // namespace platform::win32
