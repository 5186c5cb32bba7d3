#include "account/settings.hpp"

#include "base/json_file.hpp"
#include "host/folders.hpp"

namespace vendarilo {
namespace {

Failure<std::string> not_saved() { return fail("Could not save the settings on this computer."); }

}  // namespace

LockedSettings::LockedSettings(App& app) : lock_(app.SETTINGS_LOCK), file_(config_dir(app) / "settings.json") {}

Settings LockedSettings::load() const { return read_json_or_default<Settings>(file_); }

Result<Settings> LockedSettings::load_to_change() const {
    auto settings = read_json_to_change<Settings>(file_);
    if (!settings) return not_saved();
    return settings;
}

Result<> LockedSettings::save(const Settings& settings) const {
    if (!write_json(file_, settings)) return not_saved();
    return {};
}

Settings load_settings(App& app) { return LockedSettings(app).load(); }

Result<> update_settings(App& app, const std::function<void(Settings&)>& change) {
    const LockedSettings file(app);
    auto settings = TRY(file.load_to_change());
    change(settings);
    return file.save(settings);
}

}  // namespace vendarilo
