#pragma once

#include <optional>
#include <string>

#include "tests/app/harness/session.hpp"

namespace vendarilo::test {

/// A session's own message bus with an unlocked gnome-keyring on it.
class Keyring {
public:
    explicit Keyring(Session& session);

    /// The application's item for that account.
    std::optional<std::string> token_of(const std::string& email) const;
    void store(const std::string& email, const std::string& token) const;

    /// For good: there is nobody to ask for the password.
    void lock() const;

private:
    ProgramOutput call(const std::string& method, const std::string& argument) const;

    Session& session_;
};

}  // namespace vendarilo::test
