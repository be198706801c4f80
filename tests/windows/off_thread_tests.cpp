/*
 * Tests WaitingWorker, which runs a function with its state on another thread while the caller
 * keeps asking a waiting hook whether to go on waiting. Two helpers drive it: noteThread records
 * in Seen which thread ran each call, and waitAtGate blocks on a Gate until the test opens it.
 * With these the tests check several things: where work runs, that run returns false once the hook
 * says no, that the worker stays busy until work it gave up on has ended, and that destroying the
 * worker leaves that work running.
 */
#include "platform/win32/off_thread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

using platform::win32::WaitingWorker;

// Holds the id of each thread that ran noteThread, in the order of the calls.
struct Seen {
    std::vector<DWORD> threads;
};

// The recorded id is what lets a test tell a worker thread from the calling thread.
void noteThread(void* state) { static_cast<Seen*>(state)->threads.push_back(GetCurrentThreadId()); }

// Atomics, because the test thread and the worker thread read and write these at the same time.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<bool> ended{false};
};

// Polls every 5 ms until open, so the test decides exactly when the work ends; ended shows it got
// past the loop.
void waitAtGate(void* state) {
    auto* gate = static_cast<Gate*>(state);
    while (!gate->open) Sleep(5);
    gate->ended = true;
}

TEST(WaitingWorkerTest, EveryCallOfOneWorkerRunsOnItsOneThread) {
    auto seen = std::make_shared<Seen>();
    WaitingWorker worker;
    int asked = 0;
    // A hook that always says yes keeps run waiting until each call has finished, so every run
    // returns true.
    const auto waiting = [&] { return ++asked > 0; };
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(worker.run(noteThread, seen, waiting));
    ASSERT_EQ(seen->threads.size(), 3u);
    EXPECT_NE(seen->threads[0], GetCurrentThreadId()) << "off the calling thread";
    EXPECT_EQ(seen->threads[1], seen->threads[0]) << "not a thread per call";
    EXPECT_EQ(seen->threads[2], seen->threads[0]);

    WaitingWorker unwatched;
    ASSERT_TRUE(unwatched.run(noteThread, seen, {}));
    EXPECT_EQ(seen->threads.back(), GetCurrentThreadId()) << "without a waiting hook, on the calling thread";
}

// A waiting hook that goes on waiting for some seconds: a worker that wrongly waits fails the test
// instead of hanging it.
std::function<bool()> waitingFor(std::chrono::seconds limit) {
    // Taken when the hook is built, so the limit counts from the run call that receives it.
    const auto start = std::chrono::steady_clock::now();
    return [start, limit] { return std::chrono::steady_clock::now() - start < limit; };
}

TEST(WaitingWorkerTest, WorkGivenUpRunsOnAndHoldsTheWorkerUntilItEnds) {
    auto gate = std::make_shared<Gate>();
    WaitingWorker worker;
    int asked = 0;
    const auto start = std::chrono::steady_clock::now();
    // The hook says yes twice and no on the third ask, so run gives up while waitAtGate is still
    // blocked.
    EXPECT_FALSE(worker.run(waitAtGate, gate, [&] { return ++asked < 3; }));
    EXPECT_EQ(asked, 3) << "asked about every 50 ms until it said no";
    // Three asks take well under two seconds; the work cannot end while the gate is shut, so run
    // must return without it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The work was given up on, not finished: the gate is still closed.
    EXPECT_FALSE(gate->ended);

    auto seen = std::make_shared<Seen>();
    const auto busyAsked = std::chrono::steady_clock::now();
    // The hook would allow five seconds of waiting, yet run must still refuse at once.
    EXPECT_FALSE(worker.run(noteThread, seen, waitingFor(std::chrono::seconds(5)))) << "the thread is still busy";
    EXPECT_LT(std::chrono::steady_clock::now() - busyAsked, std::chrono::seconds(2)) << "said at once, not waited for";
    EXPECT_TRUE(seen->threads.empty());

    gate->open = true;
    const auto opened = std::chrono::steady_clock::now();
    while (!gate->ended && std::chrono::steady_clock::now() - opened < std::chrono::seconds(5)) Sleep(5);
    ASSERT_TRUE(gate->ended);
    // ended is set inside waitAtGate before it returns, so the flag alone does not show that the
    // worker is free; the pause gives it time.
    Sleep(50);
    EXPECT_TRUE(worker.run(noteThread, seen, waitingFor(std::chrono::seconds(5)))) << "free again once that work has ended";
    EXPECT_EQ(seen->threads.size(), 1u);
}

// The worker is destroyed at the closing brace while waitAtGate still blocks; a destructor that
// waited for the work would hang, since the gate opens only afterwards.
TEST(WaitingWorkerTest, AWorkerLetGoWhileItsWorkRunsLeavesTheWorkToEndOnItsOwn) {
    auto gate = std::make_shared<Gate>();
    {
        WaitingWorker worker;
        // A hook that says no on the first ask makes run give up at once.
        EXPECT_FALSE(worker.run(waitAtGate, gate, [] { return false; }));
    }
    gate->open = true;
    const auto start = std::chrono::steady_clock::now();
    while (!gate->ended && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) Sleep(5);
    EXPECT_TRUE(gate->ended);
}

}  // namespace
