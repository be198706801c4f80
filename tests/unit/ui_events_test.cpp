// How the window layer runs event handlers: where errors are caught, what happens to input while
// a handler runs, and how waits and pauses behave without a window.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/fakes/fake_prompts.h"
#include "tests/fakes/fake_shell.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace {

using fakes::FakePrompts;

struct Sample : ui::Form {
    explicit Sample(ui::Application& app) : ui::Form(app) {}
    ui::Button NextBtn{*this, "NextBtn"};
    ui::RadioGroup Choice{*this, "Choice"};
    ui::CheckBox Box{*this, "Box"};
    ui::Edit Text{*this, "Text"};
};

class Events : public ::testing::Test {
protected:
    std::vector<std::string> errors() const { return prompts.texts(FakePrompts::Kind::Error); }

    FakePrompts prompts;
    ui::Application application{prompts};
    Sample form{application};
};

// A setter runs the control's handler as the user's action would; when that handler fails, the
// setter is left and so is the handler that called it. Only the outermost entry shows the box.
TEST_F(Events, ErrorInAHandlerRunByASetterStopsTheCallingHandler) {
    struct Case {
        const char* name;
        std::function<void(Sample&)> trigger;
        std::function<void(Sample&, std::function<void()>)> arm;
    };
    const Case cases[] = {
        {"radio group", [](Sample& f) { f.Choice.setItemIndex(1); },
         [](Sample& f, std::function<void()> h) {
             f.Choice.setItems({"a", "b"});
             f.Choice.onClick = std::move(h);
         }},
        {"check box", [](Sample& f) { f.Box.setChecked(true); },
         [](Sample& f, std::function<void()> h) { f.Box.onClick = std::move(h); }},
        {"edit", [](Sample& f) { f.Text.setText("typed"); },
         [](Sample& f, std::function<void()> h) { f.Text.onChange = std::move(h); }},
        {"button clicked by code", [](Sample& f) { f.Choice.click(); },
         [](Sample& f, std::function<void()> h) { f.Choice.onClick = std::move(h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrompts boxes;
        ui::Application app{boxes};
        Sample f{app};
        c.arm(f, [] { throw platform::RegistryError("Registry error 5: Access is denied.", 5); });
        bool callerWentOn = false;
        f.NextBtn.onClick = [&] {
            c.trigger(f);
            callerWentOn = true;
        };
        f.NextBtn.click();
        EXPECT_FALSE(callerWentOn);
        EXPECT_EQ(boxes.texts(FakePrompts::Kind::Error), std::vector<std::string>{"Registry error 5: Access is denied."});
        EXPECT_FALSE(app.busy()) << "the next click is taken again";
    }
}

TEST_F(Events, AnythingThrownIsCaughtWithAPlainText) {
    form.NextBtn.onClick = [] { throw 42; };
    form.NextBtn.click();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_FALSE(errors()[0].empty());
}

TEST_F(Events, FormCreateIsAnEntryPointAndTheWindowStillShows) {
    form.onCreate = [] { throw platform::IoError("I/O error 32: in use", 32); };
    application.start(form);
    EXPECT_EQ(errors(), std::vector<std::string>{"I/O error 32: in use"});
    EXPECT_TRUE(form.shown());
}

TEST_F(Events, UserInputWhileAHandlerRunsIsDropped) {
    int nextRuns = 0, boxClicks = 0;
    form.Box.onClick = [&] { ++boxClicks; };
    form.NextBtn.onClick = [&] {
        ++nextRuns;
        // What arrives while the handler sits in its message box: a second click on the same
        // button and a click on another control.
        application.userInput([&] { form.NextBtn.click(); });
        application.userInput([&] { form.Box.click(); });
    };
    application.userInput([&] { form.NextBtn.click(); });
    EXPECT_EQ(nextRuns, 1);
    EXPECT_EQ(boxClicks, 0);
    EXPECT_FALSE(form.Box.checked());

    application.userInput([&] { form.Box.click(); });
    EXPECT_EQ(boxClicks, 1) << "once the handler is done, input is taken again";
}

TEST_F(Events, WaitsAndPausesWithoutAWindow) {
    application.start(form);
    fakes::FakeFiles files;
    files.put("quick.exe", "MZ");
    files.put("slow.exe", "MZ");
    fakes::FakeShell shell{files};
    shell.onRun = [](const fakes::FakeShell::Run& run) {
        return run.program == "slow.exe" ? fakes::FakeShell::Outcome::Hangs : fakes::FakeShell::Outcome::Ends;
    };
    auto quick = shell.start("quick.exe", "", platform::ShowMode::Hidden);
    auto slow = shell.start("slow.exe", "", platform::ShowMode::Hidden);
    EXPECT_TRUE(application.waitFor(*quick));
    EXPECT_FALSE(application.waitFor(*slow, 30000));

    std::vector<unsigned> pauses;
    application.setPauseObserver([&](unsigned ms) { pauses.push_back(ms); });
    application.pause(1000);
    application.pause(300);
    EXPECT_EQ(pauses, (std::vector<unsigned>{1000, 300}));

    // Closing the window while a handler waits ends the application: later pauses pass at once.
    form.close();
    EXPECT_TRUE(application.terminated());
    application.pause(1000);
    EXPECT_EQ(pauses.size(), 2u);
    EXPECT_FALSE(application.waitFor(*slow));
}

}  // namespace
