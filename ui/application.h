#pragma once
#include <functional>
#include <string>

#include "platform/prompts.h"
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

    // Asks the application to end: the message loop stops, and a form not yet shown never is.
    void terminate();
    bool terminated() const { return terminated_; }
    void processMessages();

    // Runs the main form's creation handler; unless that ended the application, shows the window.
    void start(Form& mainForm);
    // start(), then the message loop until the application ends. Returns the exit code.
    int run(Form& mainForm);

    // Runs an event handler. An input/output, registry or other error it throws stops it and shows
    // the standard error box with the error's text; the window stays open.
    void dispatch(const std::function<void()>& handler);

    Toolkit* toolkit() const { return toolkit_; }
    platform::Prompts& prompts() const { return prompts_; }
    Form* mainForm() const { return mainForm_; }

private:
    platform::Prompts& prompts_;
    Toolkit* toolkit_;
    std::string title_;
    bool mainFormOnTaskBar_ = false;
    int hintHidePause_ = 2500;
    bool terminated_ = false;
    Form* mainForm_ = nullptr;
};

}  // namespace ui
