#pragma once

#include <stdexcept>
#include <string>

namespace core {

// A text that is not a whole number.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file operation that failed, with the system's error code.
class EInOutError : public std::runtime_error {
public:
    EInOutError(int errorCode, const std::string& message)
        : std::runtime_error(message), errorCode_(errorCode) {}
    int errorCode() const { return errorCode_; }

private:
    int errorCode_;
};

// The text the default error box shows for an error's message: a full stop is added when the
// last character sorts after '.'.
std::string DefaultErrorText(const std::string& message);

}  // namespace core
