// Stands in for a program that runs a while: sleeps for the milliseconds given (0 by default),
// then leaves a marker file (named by the second argument, "sleeper.done" by default) in its
// current folder, so a test sees that it ran, where, and when it ended. A third argument "say"
// makes it write "said" to its standard output as well.
//
// A copy whose file name starts with "standin-" behaves by the word that follows instead, whatever
// its arguments, and leaves no marker: "ends" ends at once, "runs" runs until it is ended (a minute
// at most), "says" writes the line "said" to its standard output, "echoes" writes each of its
// arguments (the program's own path first) on a line of its own there.
#include <windows.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

// The word after "standin-" in the program's own file name, in small letters; empty for a plain sleeper.
std::string standInBehaviour() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length);
    name = name.substr(name.find_last_of('\\') + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string prefix = "standin-";
    if (name.rfind(prefix, 0) != 0) return {};
    const std::string rest = name.substr(prefix.size());
    return rest.substr(0, rest.find('-'));
}

int standIn(const std::string& behaviour, int argc, char** argv) {
    if (behaviour == "runs") {
        std::this_thread::sleep_for(std::chrono::minutes(1));
    } else if (behaviour == "says") {
        std::fputs("said\n", stdout);
    } else if (behaviour == "echoes") {
        for (int i = 0; i < argc; ++i) std::printf("%s\n", argv[i]);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string behaviour = standInBehaviour();
    if (!behaviour.empty()) return standIn(behaviour, argc, argv);
    const long milliseconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    std::ofstream(argc > 2 ? argv[2] : "sleeper.done") << "done\n";
    if (argc > 3 && std::strcmp(argv[3], "say") == 0) std::fputs("said\n", stdout);
    return 0;
}
