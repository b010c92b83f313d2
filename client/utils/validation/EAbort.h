#pragma once

#include <exception>

// A silent stop of the current user action: the condition has already been
// reported to the user, so whoever catches it shows nothing and logs nothing.
// Deliberately not an ExceptionQuenlora.
class EAbort final : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};
