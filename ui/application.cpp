/*
 * Keeps the application-wide settings and forwards each one to the toolkit when there is one, so
 * forms also run without a window. Every event passes through dispatch, which counts nesting depth
 * and catches errors only at the outermost level; userInput drops input while that depth is above
 * zero. start runs the creation handler through dispatch and shows the window unless terminate was
 * called.
 */
#include "ui/application.h"

#include <exception>

#include "platform/errors.h"
#include "ui/form.h"

namespace ui {

Application::Application(platform::Prompts& prompts, Toolkit* toolkit) : prompts_(prompts), toolkit_(toolkit) {}

void Application::setTitle(const std::string& title) {
    title_ = title;
    prompts_.setTitle(title);
}

void Application::setHintHidePause(int milliseconds) {
    hintHidePause_ = milliseconds;
    if (toolkit_) toolkit_->setHintHidePause(milliseconds);
}

void Application::setCursor(Cursor cursor) {
    cursor_ = cursor;
    if (toolkit_) toolkit_->setCursor(cursor);
}

void Application::terminate() {
    terminated_ = true;
    if (toolkit_) toolkit_->quit();
}

void Application::processMessages() {
    if (toolkit_) toolkit_->processMessages();
}

bool Application::waitFor(platform::Process& process, unsigned timeoutMs) {
    // After terminate the wait only checks the process once, with no timeout.
    if (terminated_) return process.wait(0);
    if (!toolkit_) return process.wait(timeoutMs);
    // If the pump does not report the end, a zero-time wait still catches a program that ended
    // meanwhile.
    return toolkit_->pump(process.waitHandle(), timeoutMs) || process.wait(0);
}

void Application::pause(unsigned milliseconds) {
    if (terminated_) return;
    if (toolkit_) toolkit_->pump(0, milliseconds);
    else if (pauseObserver_) pauseObserver_(milliseconds);
}

void Application::start(Form& mainForm) {
    mainForm_ = &mainForm;
    if (mainForm.onCreate) dispatch(mainForm.onCreate);
    if (!terminated_) mainForm.showWindow();
}

int Application::run(Form& mainForm) {
    start(mainForm);
    if (!terminated_ && toolkit_) toolkit_->runMessageLoop();
    return 0;
}

void Application::dispatch(const std::function<void()>& handler) {
    if (depth_ > 0) {
        handler();
        return;
    }
    ++depth_;
    try {
        handler();
    } catch (const std::exception& error) {
        prompts_.error(error.what());
    } catch (...) {
        prompts_.error("An unexpected error stopped this action.");
    }
    --depth_;
    // Runs after every outermost handler, even one that threw, so the main form gets its focus
    // back.
    if (mainForm_) mainForm_->keepFocus();
}

void Application::userInput(const std::function<void()>& handler) {
    if (depth_ == 0) dispatch(handler);
}

}  // namespace ui
