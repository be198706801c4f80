/*
 * Checks the shared web helpers: the support-ticket hint text, the two pages built on the sites in
 * the settings, and that opening a page hands the fake shell the target and the owner window
 * exactly as given, in a single open.
 */
#include <gtest/gtest.h>

#include "common/web.h"
#include "tests/fakes/fake_services.h"
#include "zelvo_settings.h"

namespace {

TEST(Web, SupportTicketHintIsTheTextBetweenTwoCarriageReturns) {
    EXPECT_EQ(common::SupportTicketHint(), "\r   Click here to open a Support Ticket with ZELVO   \r");
}

TEST(Web, PagesSitOnTheSitesFromTheSettings) {
    EXPECT_EQ(common::SupportTicketPage(), std::string(settings::MainSite) + "/tickets/");
    EXPECT_EQ(common::ClientPanelPage(), std::string(settings::ClientPanelSite) + "/zelvo/clients/index.php");
}

TEST(Web, OpenWebPageAsksTheShellWithTheOwnerWindow) {
    fakes::FakeServices fake;
    platform::Services s = fake.services();
    common::OpenWebPage(s, "http://www.example.test/tickets/", 42);
    ASSERT_EQ(fake.shell.opens.size(), 1u);
    EXPECT_EQ(fake.shell.opens[0].target, "http://www.example.test/tickets/");
    EXPECT_EQ(fake.shell.opens[0].owner, 42u);
}

}  // namespace
