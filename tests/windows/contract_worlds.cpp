// The Win32 services' side of the contract tables in tests/contract, against the real system.
#include "tests/contract/worlds.h"

#include "platform/win32/files.h"
#include "platform/win32/handles.h"
#include "platform/win32/internet.h"
#include "platform/win32/processes.h"
#include "platform/win32/registry.h"
#include "platform/win32/shell.h"
#include "platform/win32/text.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/helpers.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <vector>

namespace contract {

namespace {

using platform::win32::toWide;

// Opens the file the way a running program holds its own file: others may read it, but neither
// replace nor delete it.
platform::win32::UniqueHandle HoldOpen(const std::string& path) {
    // Only FILE_SHARE_READ is granted, so while this handle stays open, any other open for writing
    // or deleting is refused. A failed open is recorded, but the test carries on.
    HANDLE holder =
        CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(holder, INVALID_HANDLE_VALUE) << path;
    return platform::win32::UniqueHandle(platform::win32::validOrNull(holder));
}

// Files live in a temporary folder. Handles from holdOpen are kept in holders_ until the world is
// destroyed, so the files stay held for its whole life.
class Win32FilesWorld : public FilesWorld {
public:
    platform::Files& files() override { return files_; }
    std::string path(const std::string& name) const override { return folder_.file(name); }
    void put(const std::string& path, const std::string& bytes) override { wintest::writeBytes(path, bytes); }
    std::optional<std::string> bytes(const std::string& path) override {
        // A path with no attributes counts as absent and gives nullopt instead of an attempt to
        // read it.
        if (GetFileAttributesW(toWide(path).c_str()) == INVALID_FILE_ATTRIBUTES) {
            return std::nullopt;
        }
        return wintest::readBytes(path);
    }
    // CreateDirectoryW fails when the folder already exists, and that failure is recorded.
    void makeFolder(const std::string& path) override { EXPECT_TRUE(CreateDirectoryW(toWide(path).c_str(), nullptr)); }
    void holdOpen(const std::string& path) override { holders_.push_back(HoldOpen(path)); }
    unsigned ansiCodePage() const override { return GetACP(); }

private:
    testsupport::TempFolder folder_;
    platform::win32::Win32Files files_;
    // Members are destroyed in reverse order of declaration, so these handles close before files_
    // and folder_ go away.
    std::vector<platform::win32::UniqueHandle> holders_;
};

// Only Wide64 selects the 64-bit view; any other value selects the 32-bit view.
REGSAM ViewFlag(platform::RegistryView view) {
    return view == platform::RegistryView::Wide64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
}

// The path without the tools' outer backslashes.
std::wstring KeyName(const std::string& path) { return toWide(path.substr(1, path.size() - 2)); }

// Opens the key in the chosen view with only WRITE_DAC, turns the SDDL text into a descriptor and
// replaces the key's DACL with it. The result is false when the open, the conversion or the set
// fails, and the descriptor is freed either way.
bool SetKeySecurity(platform::RegistryView view, const std::string& path, const wchar_t* sddl) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyName(path).c_str(), 0, WRITE_DAC | ViewFlag(view), &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    bool set = ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr) &&
               RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
    LocalFree(descriptor);
    RegCloseKey(key);
    return set;
}

// Keys under HKLM\SOFTWARE\ZelvoTests of this process, in both views, removed with the world.
class Win32RegistryWorld : public RegistryWorld {
public:
    // Access is restored on every locked key first, and only then is this process's tree deleted
    // in both views. This order lets the deletion reach keys that were left readable only.
    ~Win32RegistryWorld() override {
        for (const auto& [view, path] : locked_) {
            SetKeySecurity(view, path, L"D:(A;OICI;KA;;;WD)");
        }
        // Tests may write into either view, so both are cleaned.
        for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
            HKEY parent = nullptr;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ZelvoTests", 0, KEY_ALL_ACCESS | view, &parent) ==
                ERROR_SUCCESS) {
                RegDeleteTreeW(parent, toWide(Leaf()).c_str());
                RegCloseKey(parent);
            }
            // Removed only when no other test's key is left in it.
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ZelvoTests", view, 0);
        }
    }
    platform::Registry& registry() override { return registry_; }
    // With process id 1234 and name Run, this gives \SOFTWARE\ZelvoTests\contract-1234\Run\.
    // KeyName drops the first and last characters to get the subkey path under HKLM.
    std::string keyPath(const std::string& name) const override { return "\\" + Root() + "\\" + name + "\\"; }
    void setString(platform::RegistryView view, const std::string& path, const std::string& name,
                   const std::string& value) override {
        const std::wstring text = toWide(value);
        // The byte count includes the terminating null: "abc" is 4 wchar_t, which is 8 bytes.
        setRaw(view, path, name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }
    void setExpandable(platform::RegistryView view, const std::string& path, const std::string& name,
                       const std::string& value) override {
        const std::wstring text = toWide(value);
        setRaw(view, path, name, REG_EXPAND_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }
    void setNumber(platform::RegistryView view, const std::string& path, const std::string& name,
                   unsigned long value) override {
        // REG_DWORD data is 32 bits wide, and so is unsigned long on Windows.
        const DWORD number = value;
        setRaw(view, path, name, REG_DWORD, &number, sizeof number);
    }
    std::string environmentVariable(const std::string& name) const override {
        wchar_t value[MAX_PATH] = {};
        const DWORD length = GetEnvironmentVariableW(toWide(name).c_str(), value, MAX_PATH);
        // GetEnvironmentVariableW returns 0 for an unset variable, and a size of at least MAX_PATH
        // when the buffer is too small. Both cases give an empty string.
        return length == 0 || length >= MAX_PATH ? std::string() : platform::win32::toUtf8(value);
    }
    void allowOnlyReading(platform::RegistryView view, const std::string& path) override {
        // A failed ASSERT returns from this function, so a key whose security was not changed is
        // never added to locked_.
        ASSERT_TRUE(SetKeySecurity(view, path, L"D:P(A;OICI;KR;;;WD)"));
        locked_.emplace_back(view, path);
    }

private:
    static void setRaw(platform::RegistryView view, const std::string& path, const std::string& name, DWORD type,
                       const void* data, std::size_t size) {
        HKEY key = nullptr;
        // RegCreateKeyExW creates any missing keys along the path, or opens them if they already
        // exist. A failed ASSERT leaves setRaw before anything is written.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyName(path).c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS | ViewFlag(view), nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, toWide(name).c_str(), 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
        RegCloseKey(key);
    }
    // The process id in the leaf keeps test processes that run at the same time out of each
    // other's keys.
    static std::string Leaf() { return "contract-" + std::to_string(GetCurrentProcessId()); }
    static std::string Root() { return "SOFTWARE\\ZelvoTests\\" + Leaf(); }

    platform::win32::Win32Registry registry_;
    std::vector<std::pair<platform::RegistryView, std::string>> locked_;
};

// Requests go to two local HTTP servers: server_ answers with what serve and redirect set up, and
// silent_ is the one made to stay silent.
class Win32InternetWorld : public InternetWorld {
public:
    platform::Internet& internet() override { return internet_; }
    std::string url(const std::string& path) const override { return server_.url(path); }
    void serve(const std::string& path, const std::string& body, int status) override {
        server_.serve(path, body, status);
    }
    void redirect(const std::string& path, const std::string& toPath, int status) override {
        server_.redirect(path, toPath, status);
    }
    // A server is started only to obtain a URL and is then stopped, so nothing answers at that
    // address afterwards.
    std::string deadUrl(const std::string& path) override {
        testsupport::HttpServer gone;
        const std::string url = gone.url(path);
        gone.stop();
        return url;
    }
    std::string silentUrl(const std::string& path) override {
        silent_.staySilent();
        return silent_.url(path);
    }

private:
    testsupport::HttpServer server_;
    testsupport::HttpServer silent_;
    platform::win32::Win32Internet internet_;
};

// The programs are copies of the sleeping stand-in, which behaves by the name it is given.
class Win32ShellWorld : public ShellWorld {
public:
    // The destructor body runs before any member is destroyed, so processes_ is still usable here.
    ~Win32ShellWorld() override {
        // A program left running would hold the folder.
        for (const std::string& path : programs_) {
            processes_.endProcessesOfImage(path);
        }
    }
    platform::Shell& shell() override { return shell_; }
    platform::Processes& processes() override { return processes_; }
    platform::Files& files() override { return files_; }
    std::string path(const std::string& name) const override { return folder_.file(name); }
    std::string program(Program behaviour, const std::string& folder) override {
        // Indexed by the numeric value of Program, so this order must follow the order of the
        // enumerators.
        static const char* const words[] = {"ends", "runs", "says", "echoes"};
        // For example, standin-ends-1234-0.exe. The count of programs already made keeps each name
        // unique within the world, and the process id keeps names apart across processes.
        const std::string name = "standin-" + std::string(words[static_cast<int>(behaviour)]) + "-" +
                                 std::to_string(GetCurrentProcessId()) + "-" + std::to_string(programs_.size()) +
                                 ".exe";
        std::string path = folder_.file(name);
        // A non-empty folder is created inside the temporary folder first. A failure because it
        // already exists is ignored, so several programs can share one folder.
        if (!folder.empty()) {
            CreateDirectoryW(toWide(folder_.file(folder)).c_str(), nullptr);
            path = folder_.file(folder + "\\" + name);
        }
        wintest::copySleeper(path);
        programs_.push_back(path);
        return path;
    }
    void put(const std::string& path, const std::string& bytes) override { wintest::writeBytes(path, bytes); }
    std::optional<std::string> bytes(const std::string& path) override {
        if (GetFileAttributesW(toWide(path).c_str()) == INVALID_FILE_ATTRIBUTES) {
            return std::nullopt;
        }
        return wintest::readBytes(path);
    }
    void holdOpen(const std::string& path) override { holders_.push_back(HoldOpen(path)); }

private:
    testsupport::TempFolder folder_;
    platform::win32::Win32Shell shell_;
    platform::win32::Win32Processes processes_;
    platform::win32::Win32Files files_;
    std::vector<std::string> programs_;
    // Destroyed first, so the held files are released before the programs' folder and the services
    // are torn down.
    std::vector<platform::win32::UniqueHandle> holders_;
};

}  // namespace

// One factory per world, each returning a new world whose temporary folder, keys or servers belong
// to it alone.
std::unique_ptr<FilesWorld> MakeFilesWorld() { return std::make_unique<Win32FilesWorld>(); }
std::unique_ptr<RegistryWorld> MakeRegistryWorld() { return std::make_unique<Win32RegistryWorld>(); }
std::unique_ptr<InternetWorld> MakeInternetWorld() { return std::make_unique<Win32InternetWorld>(); }
std::unique_ptr<ShellWorld> MakeShellWorld() { return std::make_unique<Win32ShellWorld>(); }

}  // namespace contract
