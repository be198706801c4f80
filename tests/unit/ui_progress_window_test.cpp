// The progress window: when it appears, what it shows, and how Cancel and the close box stop
// the transfer. Without a toolkit no window exists; the state is what a window would show.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/fakes/fake_prompts.h"
#include "ui/application.h"
#include "ui/progress_window.h"

namespace {

using namespace std::chrono_literals;

class ProgressWindowTest : public ::testing::Test {
protected:
    fakes::FakePrompts prompts;
    ui::Application application{prompts};
    std::chrono::milliseconds clock{1000};
    ui::ProgressWindow window{application, "Downloading updates", [this] { return clock; }};

    bool showing() const { return window.shown() && window.visible(); }
};

TEST_F(ProgressWindowTest, AppearsOnlyOnceATransferHasRunHalfASecond) {
    window.begin("updater1.txt", 5000);
    clock += 499ms;
    EXPECT_TRUE(window.advance(1024));
    EXPECT_FALSE(showing());
    clock += 1ms;
    EXPECT_TRUE(window.advance(2048));
    EXPECT_TRUE(showing());
    EXPECT_EQ(window.caption(), "Downloading updates");
    window.end();
    EXPECT_FALSE(showing());

    // Each transfer has its own half second.
    window.begin("tool.exe", std::nullopt);
    EXPECT_TRUE(window.advance(1024));
    EXPECT_FALSE(showing());
    clock += 600ms;
    EXPECT_TRUE(window.advance(2048));
    EXPECT_TRUE(showing());
}

// A server that accepts and stays silent: the half second runs from the first wait, the window
// names the file before a byte has come, and the time waited counts once the bytes come.
TEST_F(ProgressWindowTest, AppearsWhileATransferWaitsForItsServer) {
    EXPECT_TRUE(window.waiting("zelvoservers.txt"));
    clock += 499ms;
    EXPECT_TRUE(window.waiting("zelvoservers.txt"));
    EXPECT_FALSE(showing());
    clock += 1ms;
    EXPECT_TRUE(window.waiting("zelvoservers.txt"));
    EXPECT_TRUE(showing());
    EXPECT_EQ(window.FileLabel.caption(), "Downloading zelvoservers.txt");
    window.end();

    window.waiting("updater1.txt");
    clock += 400ms;
    window.begin("updater1.txt", 5000);
    clock += 100ms;
    EXPECT_TRUE(window.advance(1024));
    EXPECT_TRUE(showing()) << "the wait before the first byte is part of the transfer's half second";

    window.CancelBtn.click();
    EXPECT_FALSE(window.waiting("updater1.txt"));
}

TEST_F(ProgressWindowTest, ShowsTheFileTheBytesAndTheShare) {
    struct Case {
        std::optional<std::uint64_t> length;
        std::uint64_t received;
        std::string bytes;
        int bar;
    };
    const Case cases[] = {
        {1811264, 1024, "1,024 of 1,811,264 bytes", 0},
        {1811264, 905632, "905,632 of 1,811,264 bytes", 50},
        {1811264, 1811264, "1,811,264 of 1,811,264 bytes", 100},
        {1000, 1500, "1,500 of 1,000 bytes", 100},  // a server that sends more than it announced
        {0, 512, "512 bytes", 0},
        {std::nullopt, 999, "999 bytes", 0},
        {std::nullopt, 40960, "40,960 bytes", 10},
        {std::nullopt, 1234567890, "1,234,567,890 bytes", 301408 % 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        window.begin("OpenVPN64.exe", c.length);
        EXPECT_TRUE(window.advance(c.received));
        EXPECT_EQ(window.FileLabel.caption(), "Downloading OpenVPN64.exe");
        EXPECT_EQ(window.BytesLabel.caption(), c.bytes);
        EXPECT_EQ(window.Bar.position(), c.bar);
        window.end();
    }
}

TEST_F(ProgressWindowTest, CancelAndTheCloseBoxStopThisTransferAndEveryLaterOne) {
    struct Case {
        std::string name;
        void (*act)(ui::ProgressWindow&);
    };
    const Case cases[] = {
        {"Cancel", [](ui::ProgressWindow& w) { w.CancelBtn.click(); }},
        {"close box", [](ui::ProgressWindow& w) { w.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ProgressWindow w{application, "Downloading updates", [this] { return clock; }};
        w.begin("updater1.txt", 5000);
        clock += 1s;
        EXPECT_TRUE(w.advance(1024));
        EXPECT_FALSE(w.cancelled());
        c.act(w);
        EXPECT_TRUE(w.cancelled());
        EXPECT_FALSE(w.advance(2048));
        w.end();
        w.begin("tool.exe", 5000);
        EXPECT_FALSE(w.advance(1024));
    }
}

}  // namespace
