#pragma once

#include <optional>
#include <string>

#include "base/guarded.hpp"
#include "base/result.hpp"

namespace vendarilo {

struct Shell;

/// The menu in the menu bar: the drive's state and actions, two notices, and the ways into and out of the application.
/// But for `build`, any thread may call these, and none waits.
class Tray {
public:
    explicit Tray(Shell& shell) : shell_(shell) {}

    Result<> build();

    /// Brings the menu in line with the drive and the sign-in.
    void refresh();

    /// Nothing takes a notice away.
    void set_limit_notice(const std::optional<std::string>& notice) { set_notice(LIMIT_NOTICE, notice); }
    void set_collab_notice(const std::optional<std::string>& notice) { set_notice(COLLAB_NOTICE, notice); }

private:
    using Notice = Guarded<std::optional<std::string>>;

    void set_notice(Notice& stored, const std::optional<std::string>& notice);
    void apply();

    Shell& shell_;
    Notice LIMIT_NOTICE;
    Notice COLLAB_NOTICE;
};

}  // namespace vendarilo
