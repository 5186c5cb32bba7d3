/*
 * Reads and writes the settings file, with `LockedSettings` holding the settings lock for as long
 * as it lives. Plain reads fall back to defaults, while a change starts from a read that can fail,
 * and then ends before anything is written.
 */
#include "account/settings.hpp"

#include "base/json_file.hpp"
#include "host/folders.hpp"

namespace vendarilo {
namespace {

Path file_in(const Path& folder) { return folder / "settings.json"; }

Failure<std::string> not_saved() { return fail("Could not save the settings on this computer."); }

}  // namespace

Settings Settings::load(const Path& folder) { return read_json_or_default<Settings>(file_in(folder)); }

Result<> Settings::save(const Path& folder) const { return write_json(file_in(folder), *this); }

LockedSettings::LockedSettings(App& app) : lock_(app.SETTINGS_LOCK), folder_(config_dir(app)) {}

Settings LockedSettings::load() const { return Settings::load(folder_); }

Result<Settings> LockedSettings::load_to_change() const {
    auto settings = read_json_to_change<Settings>(file_in(folder_));
    if (!settings) return not_saved();
    return settings;
}

Result<> LockedSettings::save(const Settings& settings) const {
    if (!settings.save(folder_)) return not_saved();
    return {};
}

Settings load_settings(App& app) { return LockedSettings(app).load(); }

Result<> update_settings(App& app, const std::function<void(Settings&)>& change) {
    // Lives to the end of the function, so the lock covers the load, the caller's change and the
    // save.
    const LockedSettings file(app);
    auto settings = TRY(file.load_to_change());
    change(settings);
    return file.save(settings);
}

}  // namespace vendarilo
