#pragma once
#include <memory>
#include <string>

#include "platform/internet.h"

namespace platform::win32 {

// WinINet, loaded from the system folder when first used (it is no KnownDLL).
class Win32Internet : public Internet {
public:
    // No longer than Windows' own defaults, so that a server that accepts and stays silent ends in
    // a failed download.
    static constexpr unsigned DefaultTimeoutMs = 30000;

    // `timeoutMs` bounds connecting, sending and each wait for the server's answer or data.
    explicit Win32Internet(unsigned timeoutMs = DefaultTimeoutMs);

    std::unique_ptr<InternetSession> open(const std::string& agent) override;
    bool head(const std::string& url) override;
    std::string lastError() override;

private:
    unsigned timeoutMs_;
    // Shared with the sessions and streams, which note their failures here.
    std::shared_ptr<std::string> lastError_;
};

}  // namespace platform::win32
