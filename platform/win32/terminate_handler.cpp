// The programs' handler for an exception nothing caught (the window layer catches at every entry
// point, so this is a last resort). It replaces the C++ runtime's verbose handler, which prints
// the demangled type name to a console these window programs do not have and brings the whole
// demangler into every program.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::abort();
}

}  // namespace __gnu_cxx
