#pragma once
#include <string>

#include "platform/services.h"

namespace common {

// The help image's hint: the text between two carriage returns.
std::string SupportTicketHint();

// The support-ticket page on the provider's main web site.
std::string SupportTicketPage();

// The client control panel page.
std::string ClientPanelPage();

// The shell's "open" on the address, owned by the given window; failures are silent.
void OpenWebPage(platform::Services& s, const std::string& address, platform::WindowHandle owner);

}  // namespace common
