/*
 * Counts every list call, then throws a system error when fails is set, else returns adapters.
 */
#include "tests/fakes/fake_adapters.h"

#include "platform/errors.h"

namespace fakes {

std::vector<platform::Adapter> FakeAdapters::list() {
    ++lists;
    if (fails) throw platform::SystemError("Windows did not give the list of network adapters (error 8).", 8);
    return adapters;
}

}  // namespace fakes
