#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "base/json_fields.hpp"
#include "host/app.hpp"

namespace vendarilo {

/// The user's lasting choices, in settings.json. No copy stays in memory: every read goes to the file.
struct Settings {
    /// Where the drive is mounted; without one, at the default place.
    std::optional<std::string> location;

    /// The user took the drive down, so the application does not start it by itself.
    bool dismounted = false;

    bool autostart = true;

    /// The account of the stored sign-in. Its token is in the keychain.
    std::optional<std::string> email;
    std::optional<std::string> device_id;

    /// Only ever changed by hand.
    bool collab_merged_set_in_place = false;

    std::optional<std::string> collab_user_library;
    bool live_autosave = false;
    bool live_pointers = true;
    bool crash_reports = true;

    static auto json_fields() {
        return fields(field("location", &Settings::location), field("dismounted", &Settings::dismounted).or_default(),
                      field("autostart", &Settings::autostart).or_default(), field("email", &Settings::email),
                      field("device_id", &Settings::device_id),
                      field("collab_merged_set_in_place", &Settings::collab_merged_set_in_place).or_default(),
                      field("collab_user_library", &Settings::collab_user_library),
                      field("live_autosave", &Settings::live_autosave).or_default(),
                      field("live_pointers", &Settings::live_pointers).or_default(),
                      field("crash_reports", &Settings::crash_reports).or_default());
    }

    /// From "settings.json" in the folder: the defaults when the file is missing, damaged or unreadable. Neither this
    /// nor `save` takes the lock; whoever changes the file holds `SETTINGS_LOCK`.
    static Settings load(const Path& folder);

    /// Replaces "settings.json" in the folder.
    Result<> save(const Path& folder) const;

    bool operator==(const Settings&) const = default;
};

/// The settings file with `SETTINGS_LOCK` held, for work that must keep the lock over several steps.
class LockedSettings {
public:
    explicit LockedSettings(App& app);

    /// The defaults when the file is missing, damaged or unreadable.
    Settings load() const;

    /// For those who will save: an unreadable file is a failure, since saving over it would lose the account.
    Result<Settings> load_to_change() const;

    Result<> save(const Settings& settings) const;

private:
    MutexLock lock_;
    Path folder_;
};

Settings load_settings(App& app);

/// Loads, changes and saves under one hold of the lock, so that no change undoes another.
Result<> update_settings(App& app, const std::function<void(Settings&)>& change);

}  // namespace vendarilo
