// Stands in for a program that runs a while: sleeps for the milliseconds given (0 by default),
// then leaves a marker file (named by the second argument, "sleeper.done" by default) in its
// current folder, so a test sees that it ran, where, and when it ended. A third argument "say"
// makes it write "said" to its standard output as well.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
    const long milliseconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    std::ofstream(argc > 2 ? argv[2] : "sleeper.done") << "done\n";
    if (argc > 3 && std::strcmp(argv[3], "say") == 0) std::fputs("said\n", stdout);
    return 0;
}
