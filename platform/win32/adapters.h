#pragma once
#include "platform/adapters.h"

namespace platform::win32 {

// The adapters as Windows itself reports them (GetAdaptersAddresses), so names and states come
// out right whatever the display language, the console code page or the letters of a name.
class Win32Adapters : public Adapters {
public:
    std::vector<Adapter> list() override;
};

}  // namespace platform::win32
