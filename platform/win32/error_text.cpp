#include "platform/win32/error_text.h"

#include "platform/win32/text.h"

namespace platform::win32 {

namespace {

std::string systemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) {
        return {};
    }
    std::wstring message(buffer, length);
    LocalFree(buffer);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.pop_back();
    }
    return toUtf8(message);
}

}  // namespace

std::string errorText(const char* kind, DWORD code) {
    std::string text = std::string(kind) + " error " + std::to_string(code);
    const std::string message = systemMessage(code);
    if (!message.empty()) {
        text += ": " + message;
    }
    return text;
}

IoError ioError(DWORD code) {
    return IoError(errorText("I/O", code), code);
}

RegistryError registryError(DWORD code) {
    return RegistryError(errorText("Registry", code), code);
}

IoError lastIoError() {
    return ioError(GetLastError());
}

}  // namespace platform::win32
