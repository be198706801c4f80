/*
 * Reports a transfer in a window that appears late: begin notes the start and length, advance and
 * waiting refresh labels and bar and then call showWhenDue, which shows the window after ShowAfter
 * and pumps messages so Cancel can set the flag they return; end hides it.
 */
#include "ui/progress_window.h"

#include <algorithm>

#include "ui/application.h"

namespace ui {

ProgressWindow::ProgressWindow(Application& application, const std::string& caption, Clock clock)
    : Form(application, "ProgressForm"), clock_(std::move(clock)) {
    setCaption(caption);
    setClientSize(360, 112);
    setBorderStyle(BorderStyle::Dialog);
    setBorderIcons({.systemMenu = true, .minimize = false, .maximize = false});
    setPosition(FormPosition::ScreenCenter);
    setFont(Font{.name = "Tahoma", .height = -11});
    // Cancel must be heard while the handler that runs the transfer is still busy.
    setAnswersWhileBusy(true);

    FileLabel.setBounds(12, 12, 336, 13);
    BytesLabel.setBounds(12, 32, 336, 13);
    Bar.setBounds(12, 52, 336, 17);
    Bar.setRange(0, 100);
    CancelBtn.setBounds(273, 78, 75, 25);
    CancelBtn.setCaption("Cancel");
    // The button and close box only set the flag, as a window answering while busy must; the
    // transfer sees it at its next report.
    CancelBtn.onClick = [this] { cancelled_ = true; };
    onClose = [this] { cancelled_ = true; };
}

std::chrono::milliseconds ProgressWindow::now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void ProgressWindow::begin(const std::string& fileName, std::optional<std::uint64_t> length) {
    // A transfer that waited for its server began with that wait.
    if (!transferring_) started_ = now();
    transferring_ = true;
    length_ = length;
    FileLabel.setCaption("Downloading " + fileName);
    BytesLabel.setCaption("");
    Bar.setPosition(0);
}

bool ProgressWindow::advance(std::uint64_t received) {
    if (cancelled_) return false;
    // A zero length takes the other branch, so nothing divides by zero; 1,500 of 3,000 bytes shows
    // 50, and bytes past the length stay at 100.
    if (length_ && *length_ > 0) {
        BytesLabel.setCaption(groupedNumber(received) + " of " + groupedNumber(*length_) + " bytes");
        Bar.setPosition(static_cast<int>(std::min<std::uint64_t>(received, *length_) * 100 / *length_));
    } else {
        BytesLabel.setCaption(groupedNumber(received) + " bytes");
        // Without a length the bar only shows that bytes keep coming.
        Bar.setPosition(static_cast<int>((received / 4096) % 101));
    }
    return showWhenDue();
}

bool ProgressWindow::waiting(const std::string& fileName) {
    if (cancelled_) return false;
    if (!transferring_) begin(fileName, std::nullopt);
    return showWhenDue();
}

bool ProgressWindow::showWhenDue() {
    if (!visible() || !shown()) {
        // Until the window is due no messages are pumped, so a quick transfer shows and costs
        // nothing.
        if (now() - started_ < ShowAfter) return true;
        show();
        showWindow();
    }
    application().processMessages();
    return !cancelled_;
}

void ProgressWindow::end() {
    // The next begin restarts the clock, but cancelled_ is never reset, so later transfers stop at
    // once.
    transferring_ = false;
    hide();
}

std::string groupedNumber(std::uint64_t n) {
    std::string digits = std::to_string(n);
    // Commas go in from the right, leaving earlier positions unchanged: 1811264 gets one at 4,
    // then 1, giving 1,811,264.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

}  // namespace ui
