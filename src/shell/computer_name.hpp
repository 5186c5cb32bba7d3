#pragma once

#include <optional>
#include <string>

#include "base/time.hpp"
#include "host/app.hpp"

namespace vendarilo {

/// The computer's name as the system gives it, asked for at most once a minute: asking starts a child process, and the
/// page may ask for it at every turn on the main thread.
class ComputerName {
public:
    explicit ComputerName(const App& app) : app_(app) {}

    /// "This computer" when the system will not tell.
    std::string get();

private:
    struct Reading {
        std::string name;
        Instant at;
    };

    const App& app_;
    std::optional<Reading> last_;
};

}  // namespace vendarilo
