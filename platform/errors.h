#pragma once
// Input/output and registry failures travel as exceptions to the one place that shows them:
// the window layer's event dispatch, which puts the text into the standard error box.
#include <stdexcept>
#include <string>

namespace platform {

class SystemError : public std::runtime_error {
public:
    SystemError(const std::string& text, unsigned long code) : std::runtime_error(text), code_(code) {}
    unsigned long code() const { return code_; }

private:
    unsigned long code_;
};

// A file could not be opened, read, created or written. The text carries the system error number.
class IoError : public SystemError {
public:
    using SystemError::SystemError;
};

// A registry key or value could not be read or written.
class RegistryError : public SystemError {
public:
    using SystemError::SystemError;
};

}  // namespace platform
