// The entry point of the Windows-side and end-to-end test programs: GoogleTest's, with a watchdog
// that ends the program when one test outstays its limit. A test that hangs (a window that never
// comes, a read that never ends) then fails at once under its own name, instead of holding the
// whole run until the test command's limit.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Seconds one test may take; ZELVO_TEST_SECONDS overrides it (slower machines, emulation).
unsigned LimitSeconds() {
    if (const char* text = std::getenv("ZELVO_TEST_SECONDS")) {
        const unsigned long value = std::strtoul(text, nullptr, 10);
        if (value > 0) return static_cast<unsigned>(value);
    }
    return 300;
}

class Watchdog : public testing::EmptyTestEventListener {
public:
    explicit Watchdog(unsigned seconds) : limitMs_(seconds * 1000ULL) {
        InitializeCriticalSection(&lock_);
        changed_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        CreateThread(nullptr, 0, &Watchdog::watch, this, 0, nullptr);
    }

    void OnTestStart(const testing::TestInfo& test) override {
        EnterCriticalSection(&lock_);
        name_ = std::string(test.test_suite_name()) + "." + test.name();
        deadline_ = GetTickCount64() + limitMs_;
        LeaveCriticalSection(&lock_);
        SetEvent(changed_);
    }

    void OnTestEnd(const testing::TestInfo&) override {
        EnterCriticalSection(&lock_);
        deadline_ = 0;
        LeaveCriticalSection(&lock_);
        SetEvent(changed_);
    }

private:
    static DWORD WINAPI watch(void* self) {
        static_cast<Watchdog*>(self)->run();
        return 0;
    }

    void run() {
        for (;;) {
            EnterCriticalSection(&lock_);
            DWORD wait = INFINITE;
            if (deadline_ != 0) {
                const ULONGLONG now = GetTickCount64();
                if (now >= deadline_) {
                    std::fprintf(stderr, "[ TIME OUT ] %s ran past %llu s: the test program ends here\n", name_.c_str(),
                                 limitMs_ / 1000);
                    std::fflush(stderr);
                    TerminateProcess(GetCurrentProcess(), 124);
                }
                wait = static_cast<DWORD>(deadline_ - now);
            }
            LeaveCriticalSection(&lock_);
            WaitForSingleObject(changed_, wait);
        }
    }

    const ULONGLONG limitMs_;
    CRITICAL_SECTION lock_;
    HANDLE changed_ = nullptr;
    std::string name_;
    ULONGLONG deadline_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest owns and deletes the listener; the watchdog's thread ends with the program.
    testing::UnitTest::GetInstance()->listeners().Append(new Watchdog(LimitSeconds()));
    return RUN_ALL_TESTS();
}
