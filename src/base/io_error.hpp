#pragma once

#include <cerrno>
#include <string>
#include <system_error>

#include "base/result.hpp"

namespace vendarilo {

/// A failed system call. The message is the system's own wording, for use inside a sentence.
struct IoError {
    int code = 0;
    std::string message;

    /// Nothing is at that path.
    bool missing() const { return code == ENOENT || code == ENOTDIR; }
};

template <class T = void>
using IoResult = Result<T, IoError>;

inline Failure<IoError> io_failure(int code = errno) { return {{code, std::generic_category().message(code)}}; }

/// Repeats a system call for as long as a signal interrupts it.
template <class Call>
auto retry_interrupted(Call call) {
    while (true) {
        const auto outcome = call();
        if (outcome != -1 || errno != EINTR) return outcome;
    }
}

}  // namespace vendarilo
