/*
 * Lists the machine's network adapters through GetAdaptersAddresses, which is looked up at run
 * time in iphlpapi.dll. The system fills one buffer with a linked list of records, and each record
 * becomes an Adapter holding its name, description, kind and whether it is up. list() sizes, fills
 * and retries that buffer, and adaptersOf() does the conversion.
 */
#include "platform/win32/adapter_mapping.h"
#include "platform/win32/adapters.h"

#include "platform/errors.h"
#include "platform/win32/error_text.h"
#include "platform/win32/system_dll.h"
#include "platform/win32/text.h"

#include <memory>

namespace platform::win32 {

namespace {

#define IPHLPAPI_FUNCTIONS(F) F(GetAdaptersAddresses)

SYSTEM_DLL_TABLE(IpHelperApi, IPHLPAPI_FUNCTIONS);

// Only wired Ethernet and 802.11 interfaces get kinds of their own; every other interface type
// falls to Other.
AdapterKind kindOf(IFTYPE type) {
    switch (type) {
    case IF_TYPE_ETHERNET_CSMACD: return AdapterKind::Ethernet;
    case IF_TYPE_IEEE80211: return AdapterKind::Wireless;
    default: return AdapterKind::Other;
    }
}

// A null name from the system becomes an empty string, so no conversion is tried on it.
std::string textOf(const wchar_t* text) { return text ? toUtf8(text) : std::string(); }

[[noreturn]] void fail(unsigned long code) {
    throw SystemError("Windows did not give the list of network adapters (" + errorText("System error", code) + ").",
                      code);
}

}  // namespace

std::vector<Adapter> adaptersOf(const IP_ADAPTER_ADDRESSES* first) {
    std::vector<Adapter> adapters;
    // The records are chained through Next inside the one buffer, so a null first pointer gives an
    // empty vector.
    for (const IP_ADAPTER_ADDRESSES* record = first; record; record = record->Next) {
        adapters.push_back(Adapter{textOf(record->FriendlyName), textOf(record->Description), kindOf(record->IfType),
                                   record->OperStatus == IfOperStatusUp});
    }
    return adapters;
}

std::vector<Adapter> Win32Adapters::list() {
    const IpHelperApi* api = systemDllTable<IpHelperApi>(L"iphlpapi.dll");
    if (!api) fail(GetLastError());
    // Only adapter-level fields are read, so the address lists are skipped, which also keeps the
    // buffer smaller.
    constexpr ULONG Flags = GAA_FLAG_SKIP_UNICAST | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                            GAA_FLAG_SKIP_DNS_SERVER;
    // This is a first guess of 16 KiB. On ERROR_BUFFER_OVERFLOW the call writes the size it needs
    // into `size`, and the next attempt allocates that much.
    ULONG size = 16 * 1024;
    // The list may grow between the call that sizes the buffer and the one that fills it.
    for (int attempt = 0; attempt < 4; ++attempt) {
        auto buffer = std::make_unique<unsigned char[]>(size);
        auto* first = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.get());
        const ULONG result = api->GetAdaptersAddresses(AF_UNSPEC, Flags, nullptr, first, &size);
        if (result == ERROR_SUCCESS) return adaptersOf(first);
        // No adapters at all is an empty list, not an error.
        if (result == ERROR_NO_DATA) return {};
        if (result != ERROR_BUFFER_OVERFLOW) fail(result);
    }
    // Four overflows in a row, with the list growing each time, end as a SystemError with that
    // code.
    fail(ERROR_BUFFER_OVERFLOW);
}

}  // namespace platform::win32
