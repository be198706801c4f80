#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace ui {

// A small window for a long transfer that runs while a handler works (a download before the main
// form shows): the file's name, the bytes so far and of how many, a bar, and Cancel. It appears
// only once a transfer has run for ShowAfter, so a quick one shows nothing, and it is painted by
// the one pump each time progress is reported or the transfer waits. Cancel (or the close box) holds for every later
// transfer too: the user asked to stop.
class ProgressWindow final : public Form {
public:
    using Clock = std::function<std::chrono::milliseconds()>;
    static constexpr std::chrono::milliseconds ShowAfter{500};

    // `clock`: the time since any fixed moment; the system's steady clock when not given.
    ProgressWindow(Application& application, const std::string& caption, Clock clock = {});

    Label FileLabel{*this, "FileLabel"};
    Label BytesLabel{*this, "BytesLabel"};
    ProgressBar Bar{*this, "ProgressBar"};
    Button CancelBtn{*this, "CancelBtn"};

    // A transfer of `fileName` starts; `length` when it is known.
    void begin(const std::string& fileName, std::optional<std::uint64_t> length);
    // `received` bytes have arrived. False once the user has cancelled.
    bool advance(std::uint64_t received);
    // The transfer of `fileName` waits for the server, before its first byte or between two; the
    // transfer begins here when it has not yet. False once the user has cancelled.
    bool waiting(const std::string& fileName);
    // The transfer is over: the window goes.
    void end();
    bool cancelled() const { return cancelled_; }

private:
    std::chrono::milliseconds now() const;
    // Shows the window once the transfer has run for ShowAfter, and lets it paint and hear Cancel.
    bool showWhenDue();

    Clock clock_;
    std::chrono::milliseconds started_{0};
    std::optional<std::uint64_t> length_;
    bool transferring_ = false;
    bool cancelled_ = false;
};

// "1,811,264": bytes are easier to read in groups of three.
std::string groupedNumber(std::uint64_t n);

}  // namespace ui
