#pragma once
// The contract of each platform service, written once and run twice: natively against the fakes
// and under Windows (Wine here) against the Win32 services. Each side gives a "world": the service
// under test and a way to arrange and inspect what lies around it without going through it.
#include <memory>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/internet.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/shell.h"

namespace contract {

class FilesWorld {
public:
    virtual ~FilesWorld() = default;
    virtual platform::Files& files() = 0;
    // A full path in an existing, empty folder of the test's own.
    virtual std::string path(const std::string& name) const = 0;
    // The file's bytes as they are on disk: text in the ANSI code page. The folder must exist.
    virtual void put(const std::string& path, const std::string& bytes) = 0;
    virtual std::optional<std::string> bytes(const std::string& path) = 0;
    virtual void makeFolder(const std::string& path) = 0;
    // Another program holds the file open the way a running program holds its own file: others
    // may read it, but neither replace nor delete it. Lasts as long as the world.
    virtual void holdOpen(const std::string& path) = 0;
    // The ANSI code page of the text files (1252 on a Western European PC).
    virtual unsigned ansiCodePage() const = 0;
};

class RegistryWorld {
public:
    virtual ~RegistryWorld() = default;
    virtual platform::Registry& registry() = 0;
    // A key path of the test's own (as the tools write it, "\SOFTWARE\...\"), not yet made.
    virtual std::string keyPath(const std::string& name) const = 0;
    virtual void setString(platform::RegistryView view, const std::string& path, const std::string& name,
                           const std::string& value) = 0;
    // A REG_EXPAND_SZ value, stored as given.
    virtual void setExpandable(platform::RegistryView view, const std::string& path, const std::string& name,
                               const std::string& value) = 0;
    // A REG_DWORD value.
    virtual void setNumber(platform::RegistryView view, const std::string& path, const std::string& name,
                           unsigned long value) = 0;
    // The environment variable's value, as an expansion gives it.
    virtual std::string environmentVariable(const std::string& name) const = 0;
    // The key's permissions let everybody read it and nobody change it.
    virtual void allowOnlyReading(platform::RegistryView view, const std::string& path) = 0;
};

class InternetWorld {
public:
    virtual ~InternetWorld() = default;
    virtual platform::Internet& internet() = 0;
    // The full address of a path on the world's server.
    virtual std::string url(const std::string& path) const = 0;
    virtual void serve(const std::string& path, const std::string& body, int status) = 0;
    // The path answers with the status and a Location header naming the other path.
    virtual void redirect(const std::string& path, const std::string& toPath, int status) = 0;
    // An address where nobody answers.
    virtual std::string deadUrl(const std::string& path) = 0;
    // An address whose server accepts the request and then says nothing.
    virtual std::string silentUrl(const std::string& path) = 0;
};

// The shell and the processes together: ending processes is about the programs the shell started.
class ShellWorld {
public:
    enum class Program {
        Ends,    // ends at once, doing nothing
        Runs,    // runs until it is ended
        Says,    // writes the line "said" to its standard output, then ends
        Echoes,  // writes its own path, then each argument, a line each, to its standard output, then ends
    };
    virtual ~ShellWorld() = default;
    virtual platform::Shell& shell() = 0;
    virtual platform::Processes& processes() = 0;
    // The file system the programs lie in.
    virtual platform::Files& files() = 0;
    // A full path in an existing, empty folder of the test's own.
    virtual std::string path(const std::string& name) const = 0;
    // A new program that behaves so, in the named folder of the test's folder (made when missing;
    // empty for the test's folder itself), under a file name no other program has. Its full path.
    virtual std::string program(Program behaviour, const std::string& folder) = 0;
    // The file's bytes as they are on disk; the folder must exist.
    virtual void put(const std::string& path, const std::string& bytes) = 0;
    virtual std::optional<std::string> bytes(const std::string& path) = 0;
    // Another program holds the file open for reading only. Lasts as long as the world.
    virtual void holdOpen(const std::string& path) = 0;
};

std::unique_ptr<FilesWorld> MakeFilesWorld();
std::unique_ptr<RegistryWorld> MakeRegistryWorld();
std::unique_ptr<InternetWorld> MakeInternetWorld();
std::unique_ptr<ShellWorld> MakeShellWorld();

}  // namespace contract
