// floor_definitions <tool>...: prints, for each tool, "<tool>: <the work its floor does>".
#include <cstdio>

#include "startup_work.h"

int wmain(int argc, wchar_t** argv) {
    for (int i = 1; i < argc; ++i) std::printf("%ls: %ls\n", argv[i], bench::startupWorkDefinition(argv[i]));
    return 0;
}
