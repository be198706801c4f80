/*
 * Checks how Windows adapter records become platform Adapter values, first on a hand-built
 * IP_ADAPTER_ADDRESSES chain and then against what GetAdaptersAddresses reports on this machine.
 * Ethernet and 802.11 types map to their own kinds and every other type maps to Other. An adapter
 * counts as connected only when its status is IfOperStatusUp. Names and descriptions come through
 * unchanged as narrow strings, in chain order, and a null chain gives an empty list.
 */
#include "platform/win32/adapter_mapping.h"
#include "platform/win32/adapters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Adapter;
using platform::AdapterKind;

// The input for one chain node: the interface type, the operational status and the two wide
// strings.
struct Record {
    IFTYPE type;
    IF_OPER_STATUS status;
    std::wstring name;
    std::wstring description;
};

TEST(AdaptersTest, MapsKindStateAndNamesOfEachRecord) {
    // The loopback record is up and so is connected, yet its kind is Other. The dormant and
    // lower-layer-down records are not connected. A name with a quote and address-like text must
    // pass through as it is, and an empty description stays empty.
    const std::vector<Record> records = {
        {IF_TYPE_ETHERNET_CSMACD, IfOperStatusUp, L"VPN: Home", L"Intel(R) Ethernet"},
        {IF_TYPE_IEEE80211, IfOperStatusDown, L"\u0421\u0435\u0442\u044c \u7db2\u8def", L"Wireless-AC 9560"},
        {IF_TYPE_SOFTWARE_LOOPBACK, IfOperStatusUp, L"Loopback Pseudo-Interface 1", L"Software Loopback"},
        {IF_TYPE_TUNNEL, IfOperStatusDormant, L"LAN\" static 203.0.113.66 x", L"Teredo"},
        {IF_TYPE_PPP, IfOperStatusLowerLayerDown, L"Dial-up", L""},
    };
    // The vector is never resized after this point, so the Next pointers into its elements stay
    // valid. The string pointers refer to records, which outlives the call.
    std::vector<IP_ADAPTER_ADDRESSES> chain(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Value-initialised, so every field this loop does not set is zeroed.
        chain[i] = IP_ADAPTER_ADDRESSES{};
        chain[i].Next = i + 1 < records.size() ? &chain[i + 1] : nullptr;
        chain[i].IfType = records[i].type;
        chain[i].OperStatus = records[i].status;
        // The structure's fields are non-const PWCHAR, hence the cast on the strings owned by
        // records.
        chain[i].FriendlyName = const_cast<PWCHAR>(records[i].name.c_str());
        chain[i].Description = const_cast<PWCHAR>(records[i].description.c_str());
    }
    const std::vector<Adapter> adapters = platform::win32::adaptersOf(chain.data());
    const std::vector<Adapter> expected = {
        {"VPN: Home", "Intel(R) Ethernet", AdapterKind::Ethernet, true},
        {"\u0421\u0435\u0442\u044c \u7db2\u8def", "Wireless-AC 9560", AdapterKind::Wireless, false},
        {"Loopback Pseudo-Interface 1", "Software Loopback", AdapterKind::Other, true},
        {"LAN\" static 203.0.113.66 x", "Teredo", AdapterKind::Other, false},
        {"Dial-up", "", AdapterKind::Other, false},
    };
    ASSERT_EQ(adapters.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(adapters[i].name, expected[i].name);
        EXPECT_EQ(adapters[i].description, expected[i].description);
        EXPECT_EQ(adapters[i].kind, expected[i].kind);
        EXPECT_EQ(adapters[i].connected, expected[i].connected);
    }
    // A null head is an empty chain.
    EXPECT_TRUE(platform::win32::adaptersOf(nullptr).empty());
}

// The system's own list, whatever this machine has: every adapter Windows reports, in its order,
// the loopback never taken for a cable or wireless network.
TEST(AdaptersTest, ListsWhatTheSystemReports) {
    // With a null buffer and a size of 0, the call is expected to report ERROR_BUFFER_OVERFLOW and
    // write the needed byte count into size. The skip flags leave out the address lists.
    ULONG size = 0;
    constexpr ULONG Flags = GAA_FLAG_SKIP_UNICAST | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST;
    ASSERT_EQ(GetAdaptersAddresses(AF_UNSPEC, Flags, nullptr, nullptr, &size), static_cast<ULONG>(ERROR_BUFFER_OVERFLOW));
    std::vector<unsigned char> buffer(size);
    auto* first = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
    ASSERT_EQ(GetAdaptersAddresses(AF_UNSPEC, Flags, nullptr, first, &size), static_cast<ULONG>(ERROR_SUCCESS));

    const std::vector<Adapter> adapters = platform::win32::Win32Adapters().list();
    std::size_t i = 0;
    // Walks the system's chain and the list side by side. ASSERT_LT stops the test before indexing
    // past the end of adapters.
    for (const IP_ADAPTER_ADDRESSES* record = first; record; record = record->Next, ++i) {
        ASSERT_LT(i, adapters.size());
        SCOPED_TRACE(adapters[i].name);
        EXPECT_FALSE(adapters[i].name.empty());
        EXPECT_EQ(adapters[i].connected, record->OperStatus == IfOperStatusUp);
        // The same type rule that the first test expects, applied to each system record.
        const AdapterKind kind = record->IfType == IF_TYPE_ETHERNET_CSMACD ? AdapterKind::Ethernet
                                 : record->IfType == IF_TYPE_IEEE80211    ? AdapterKind::Wireless
                                                                          : AdapterKind::Other;
        EXPECT_EQ(adapters[i].kind, kind);
    }
    // Checked after the loop, so the list has no entries beyond the chain.
    EXPECT_EQ(adapters.size(), i);
}

}  // namespace
