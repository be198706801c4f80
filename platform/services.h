#pragma once
#include "platform/adapters.h"
#include "platform/files.h"
#include "platform/internet.h"
#include "platform/processes.h"
#include "platform/prompts.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/system.h"

namespace platform {

// Everything a tool asks of the operating system, handed to its form in one piece.
struct Services {
    Registry& registry;
    Internet& internet;
    Files& files;
    Shell& shell;
    Processes& processes;
    System& system;
    Prompts& prompts;
    Adapters& adapters;
};

}  // namespace platform
