// What each tool must do before its first window shows, done with plain Win32 calls, so that the
// bare window the bench holds a tool against does the same work and the ratio is the suite's own
// overhead. The requests go to the same loopback mirrors, the reads to the same files and keys.
#pragma once

#include <string>

namespace bench {

// The work of the tool named (its file name without ".exe"); none for an unknown name.
// True when the tool's first window is a message box rather than its form.
bool doStartupWork(const std::wstring& tool);

// The definitions, one line per tool, as the bench prints them beside its table.
const wchar_t* startupWorkDefinition(const std::wstring& tool);

}  // namespace bench
