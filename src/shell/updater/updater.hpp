#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "host/app.hpp"
#include "shell/updater/release.hpp"

namespace vendarilo::updater {

/// Looks for a newer version, and on the user's word installs it. One check runs at a time, dialogs included.
class Updater {
public:
    /// `restart` is called on the checker's thread once an update is in place. It stops the application in order and
    /// starts it again.
    Updater(App& app, std::function<void()> restart) : app_(app), restart_(std::move(restart)) {}

    /// Starts the periodic checks: after a minute, then every six hours.
    void spawn();

    /// Starts a manual check and returns at once.
    void check_now();

    /// A manual check also speaks when it has nothing to offer. False when another check was running.
    bool run_check(bool manual);

private:
    enum class Outcome { Unchanged, Installed };

    Outcome check(bool manual);
    Outcome offer(const Release& release, bool manual);
    void tell(MessageDialog::Kind kind, std::string text);

    App& app_;
    std::function<void()> restart_;
    std::atomic<bool> CHECKING = false;

    /// The version of which this run has already said that it cannot be installed here.
    Guarded<std::optional<std::string>> SESSION;
};

}  // namespace vendarilo::updater
