#pragma once
#include <vector>

#include "platform/adapters.h"

namespace fakes {

// The PC's adapters as the test sets them; `fails` makes Windows refuse the list.
class FakeAdapters : public platform::Adapters {
public:
    std::vector<platform::Adapter> adapters;
    bool fails = false;
    int lists = 0;

    std::vector<platform::Adapter> list() override;
};

}  // namespace fakes
