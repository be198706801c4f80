#pragma once
#include <functional>
#include <string>

#include "platform/prompts.h"
#include "platform/shell.h"
#include "ui/peer.h"

namespace ui {

class Form;

class Application {
public:
    // Without a toolkit the controls only keep state: the native tests drive forms this way.
    explicit Application(platform::Prompts& prompts, Toolkit* toolkit = nullptr);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    bool mainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    void setMainFormOnTaskBar(bool v) { mainFormOnTaskBar_ = v; }
    int hintHidePause() const { return hintHidePause_; }
    void setHintHidePause(int milliseconds);
    // The cursor over all of the application's windows, whatever control the mouse is on.
    Cursor cursor() const { return cursor_; }
    void setCursor(Cursor cursor);

    // Asks the application to end: the message loop stops, a form not yet shown never is, and
    // every wait or pause still running or yet to come returns at once.
    void terminate();
    bool terminated() const { return terminated_; }
    void processMessages();

    // Waits for a started program, at most `timeoutMs`, while the windows keep painting; the
    // user's input to the forms is not taken meanwhile. True when the program has ended; false
    // when the time ran out or the application is ending (its window was closed).
    bool waitFor(platform::Process& process, unsigned timeoutMs = platform::Forever);
    // Lets the time pass while the windows keep painting, as waitFor does. Without a toolkit no
    // time passes: the observer, when set, is told of each pause (tests keep a clock with it).
    void pause(unsigned milliseconds);
    void setPauseObserver(std::function<void(unsigned)> observer) { pauseObserver_ = std::move(observer); }

    // Runs the main form's creation handler; unless that ended the application, shows the window.
    void start(Form& mainForm);
    // start(), then the message loop until the application ends. Returns the exit code.
    int run(Form& mainForm);

    // The entry point of every event: the outermost call runs the handler and catches what it
    // throws, showing the standard error box with the error's text while the window stays open.
    // A call made while a handler runs (a handler clicking a button) runs the handler directly,
    // so an error stops the calling handler too.
    void dispatch(const std::function<void()>& handler);
    // The user's input (a click, a choice, typing): dispatched, unless a handler is still running
    // (inside its message box or a wait); then it is dropped, so no handler runs twice at once.
    void userInput(const std::function<void()>& handler);
    bool busy() const { return depth_ > 0; }

    Toolkit* toolkit() const { return toolkit_; }
    platform::Prompts& prompts() const { return prompts_; }
    Form* mainForm() const { return mainForm_; }

private:
    platform::Prompts& prompts_;
    Toolkit* toolkit_;
    std::string title_;
    bool mainFormOnTaskBar_ = false;
    int hintHidePause_ = 2500;
    Cursor cursor_ = Cursor::Default;
    bool terminated_ = false;
    int depth_ = 0;
    Form* mainForm_ = nullptr;
    std::function<void(unsigned)> pauseObserver_;
};

}  // namespace ui
