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
    // The longest a download may take from its request to its last byte, whatever the pace of the
    // bytes: OpenVPN's installer at a slow line's 10 KiB/s still arrives.
    static constexpr unsigned DefaultOverallMs = 10 * 60 * 1000;

    // `timeoutMs` bounds connecting, sending and each wait for the server's answer or data;
    // `overallMs` a whole request, its redirects and its download.
    explicit Win32Internet(unsigned timeoutMs = DefaultTimeoutMs, unsigned overallMs = DefaultOverallMs);

    std::unique_ptr<InternetSession> open(const std::string& agent) override;
    bool head(const std::string& url) override;
    std::string lastError() override;

private:
    unsigned timeoutMs_;
    unsigned overallMs_;
    // Shared with the sessions and streams, which note their failures here.
    std::shared_ptr<std::string> lastError_;
};

}  // namespace platform::win32
