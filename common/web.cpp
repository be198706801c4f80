/*
 * Builds the provider's web addresses and hint text from the settings, and opens pages through the
 * shell service.
 */
#include "common/web.h"

#include "zelvo_settings.h"

namespace common {

// The leading and trailing carriage returns give the hint an empty line above and below its text.
std::string SupportTicketHint() { return "\r   Click here to open a Support Ticket with ZELVO   \r"; }

std::string SupportTicketPage() { return std::string(settings::MainSite) + "/tickets/"; }

std::string ClientPanelPage() { return std::string(settings::ClientPanelSite) + "/zelvo/clients/index.php"; }

void OpenWebPage(platform::Services& s, const std::string& address, platform::WindowHandle owner) {
    s.shell.open(address, owner);
}

}  // namespace common
