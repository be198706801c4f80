#pragma once
// How Windows' adapter records become the suite's. Apart from adapters.h, since the IP helper's
// header must come before <windows.h>.
#include <winsock2.h>
#include <iphlpapi.h>

#include <vector>

#include "platform/adapters.h"

namespace platform::win32 {

// One Adapter per record of the chain, in its order.
std::vector<Adapter> adaptersOf(const IP_ADAPTER_ADDRESSES* first);

}  // namespace platform::win32
