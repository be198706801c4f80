#include "platform/win32/internet.h"

#include "platform/win32/system_dll.h"
#include "platform/win32/text.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <optional>

namespace platform::win32 {

namespace {

struct WinInetApi {
    decltype(&::InternetOpenW) InternetOpenW;
    decltype(&::InternetOpenUrlW) InternetOpenUrlW;
    decltype(&::InternetReadFile) InternetReadFile;
    decltype(&::InternetCloseHandle) InternetCloseHandle;
    decltype(&::InternetCrackUrlW) InternetCrackUrlW;
    decltype(&::InternetConnectW) InternetConnectW;
    decltype(&::HttpOpenRequestW) HttpOpenRequestW;
    decltype(&::HttpSendRequestW) HttpSendRequestW;
    decltype(&::HttpQueryInfoW) HttpQueryInfoW;
};

std::optional<WinInetApi> loadWinInet() {
    // Kept loaded for the life of the process: handles may outlive any one caller.
    HMODULE module = LoadSystemDll(L"wininet.dll");
    if (module == nullptr) {
        return std::nullopt;
    }
    WinInetApi api{
        procAddress<decltype(&::InternetOpenW)>(module, "InternetOpenW"),
        procAddress<decltype(&::InternetOpenUrlW)>(module, "InternetOpenUrlW"),
        procAddress<decltype(&::InternetReadFile)>(module, "InternetReadFile"),
        procAddress<decltype(&::InternetCloseHandle)>(module, "InternetCloseHandle"),
        procAddress<decltype(&::InternetCrackUrlW)>(module, "InternetCrackUrlW"),
        procAddress<decltype(&::InternetConnectW)>(module, "InternetConnectW"),
        procAddress<decltype(&::HttpOpenRequestW)>(module, "HttpOpenRequestW"),
        procAddress<decltype(&::HttpSendRequestW)>(module, "HttpSendRequestW"),
        procAddress<decltype(&::HttpQueryInfoW)>(module, "HttpQueryInfoW"),
    };
    if (!api.InternetOpenW || !api.InternetOpenUrlW || !api.InternetReadFile || !api.InternetCloseHandle ||
        !api.InternetCrackUrlW || !api.InternetConnectW || !api.HttpOpenRequestW || !api.HttpSendRequestW ||
        !api.HttpQueryInfoW) {
        FreeLibrary(module);
        return std::nullopt;
    }
    return api;
}

const WinInetApi* winInet() {
    static const std::optional<WinInetApi> api = loadWinInet();
    return api ? &*api : nullptr;
}

struct InternetCloser {
    void operator()(HINTERNET handle) const noexcept { winInet()->InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetCloser>;

bool successStatus(const WinInetApi& api, HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!api.HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
        return false;
    }
    return status >= 200 && status <= 299;
}

bool isHttpAddress(const std::string& url) {
    auto startsWith = [&url](std::string_view scheme) {
        return url.size() >= scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), url.begin(),
                          [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
    };
    return startsWith("http://") || startsWith("https://");
}

class Win32InternetStream : public InternetStream {
public:
    // The stream keeps the root handle open: closing a root handle closes its children too.
    Win32InternetStream(std::shared_ptr<void> root, InternetHandle address)
        : root_(std::move(root)), address_(std::move(address)) {}

    std::optional<std::size_t> read(char* buffer, std::size_t capacity) override {
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, MAXDWORD));
        DWORD count = 0;
        if (!winInet()->InternetReadFile(address_.get(), buffer, wanted, &count)) {
            return std::nullopt;
        }
        return count;
    }

private:
    std::shared_ptr<void> root_;
    InternetHandle address_;
};

class Win32InternetSession : public InternetSession {
public:
    explicit Win32InternetSession(std::shared_ptr<void> root) : root_(std::move(root)) {}

    std::unique_ptr<InternetStream> openUrl(const std::string& url) override {
        const WinInetApi& api = *winInet();
        InternetHandle address(api.InternetOpenUrlW(root_.get(), toWide(url).c_str(), nullptr, 0, 0, 0));
        if (!address) {
            return nullptr;
        }
        // An error page is never taken for the file asked for.
        if (isHttpAddress(url) && !successStatus(api, address.get())) {
            return nullptr;
        }
        return std::make_unique<Win32InternetStream>(root_, std::move(address));
    }

private:
    std::shared_ptr<void> root_;
};

}  // namespace

std::unique_ptr<InternetSession> Win32Internet::open(const std::string& agent) {
    const WinInetApi* api = winInet();
    if (api == nullptr) {
        return nullptr;
    }
    HINTERNET root = api->InternetOpenW(toWide(agent).c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (root == nullptr) {
        return nullptr;
    }
    return std::make_unique<Win32InternetSession>(std::shared_ptr<void>(root, InternetCloser()));
}

bool Win32Internet::head(const std::string& url) {
    const WinInetApi* api = winInet();
    if (api == nullptr) {
        return false;
    }
    const std::wstring address = toWide(url);
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    // Non-zero lengths with no buffers: the parts come back as pointers into `address`.
    parts.dwHostNameLength = 1;
    parts.dwUrlPathLength = 1;
    parts.dwExtraInfoLength = 1;
    if (!api->InternetCrackUrlW(address.c_str(), 0, 0, &parts) ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) ||
        parts.dwHostNameLength == 0) {
        return false;
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring object = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                          std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (object.empty()) {
        object = L"/";
    }

    InternetHandle root(api->InternetOpenW(L"Mozilla/3.0 (compatible; Indy Library)", INTERNET_OPEN_TYPE_DIRECT,
                                           nullptr, nullptr, 0));
    if (!root) {
        return false;
    }
    InternetHandle connection(api->InternetConnectW(root.get(), host.c_str(), parts.nPort, nullptr, nullptr,
                                                    INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) {
        return false;
    }
    const wchar_t* acceptTypes[] = {L"text/html, */*", nullptr};
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
    if (parts.nScheme == INTERNET_SCHEME_HTTPS) {
        flags |= INTERNET_FLAG_SECURE;
    }
    InternetHandle request(
        api->HttpOpenRequestW(connection.get(), L"HEAD", object.c_str(), nullptr, nullptr, acceptTypes, flags, 0));
    if (!request) {
        return false;
    }
    if (!api->HttpSendRequestW(request.get(), nullptr, 0, nullptr, 0)) {
        return false;
    }
    return successStatus(*api, request.get());
}

}  // namespace platform::win32
