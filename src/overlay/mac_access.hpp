#pragma once

#include "base/json_fields.hpp"
#include "host/app.hpp"

// The Accessibility permission, which reading Live's window needs. A run shows the system's prompt once at most.
namespace vendarilo::overlay {

struct AccessStatus {
    bool needed = true;
    bool granted = false;

    static auto json_fields() {
        return fields(field("needed", &AccessStatus::needed), field("granted", &AccessStatus::granted));
    }
};

AccessStatus access_status(App& app);

/// Without the permission, prompts for it or, once that has been done, opens its pane of System Settings. It does not
/// wait for the user.
AccessStatus access_ask(App& app);

/// The same without System Settings, for when the user has not asked.
void prompt_once(App& app);

}  // namespace vendarilo::overlay
