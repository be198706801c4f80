#pragma once
#include <string>

#include "platform/services.h"
#include "tests/fakes/fake_adapters.h"
#include "tests/fakes/fake_files.h"
#include "tests/fakes/fake_internet.h"
#include "tests/fakes/fake_processes.h"
#include "tests/fakes/fake_prompts.h"
#include "tests/fakes/fake_registry.h"
#include "tests/fakes/fake_shell.h"
#include "tests/fakes/fake_system.h"

namespace fakes {

// One fake of each service, for a form or routine under test. The shell starts the programs whose
// files are in `files`, and `processes` ends those the shell started.
struct FakeServices {
    FakeRegistry registry;
    FakeInternet internet;
    FakeFiles files;
    FakeShell shell{files};
    FakeProcesses processes{shell};
    FakeSystem system;
    FakePrompts prompts;
    FakeAdapters adapters;

    platform::Services services() { return {registry, internet, files, shell, processes, system, prompts, adapters}; }

    // The process's current directory, which is also where the files fake puts bare names.
    void setCurrentDirectory(const std::string& folder) {
        system.currentDir = folder;
        files.currentFolder = folder;
    }
};

}  // namespace fakes
