/*
 * Builds the settings from the constants of the build, and in a development build lets a JSON file
 * replace some of them.
 */
#include "host/config.hpp"

#include "base/json_file.hpp"
#include "host/build_settings.hpp"

namespace vendarilo {
namespace {

// Starts out with the built-in values instead of empty ones, so a file that names only
// drive_origin changes that and leaves the other settings as built.
struct Overridden : Config {
    Overridden() : Config(built_in()) {}

    static auto json_fields() {
        return fields(field("version", &Config::version).or_default(),
                      field("service_origin", &Config::service_origin).or_default(),
                      field("drive_origin", &Config::drive_origin).or_default(),
                      field("downloads_origin", &Config::downloads_origin).or_default(),
                      field("token_prefix", &Config::token_prefix).or_default(),
                      field("crash_report_dsn", &Config::crash_report_dsn).or_default(),
                      field("update_key", &Config::update_key).or_default(),
                      field("download_page", &Config::download_page).or_default(),
                      field("live_link_port", &Config::live_link_port).or_default(),
                      field("tools_folder", &Config::tools_folder));
    }
};

}  // namespace

Config Config::built_in() {
    // The port and the tools folder are not named here and keep the defaults of their members.
    return {
        .version = build::version,
        .service_origin = build::service_origin,
        .drive_origin = build::drive_origin,
        .downloads_origin = build::downloads_origin,
        .token_prefix = build::token_prefix,
        .crash_report_dsn = build::crash_report_dsn,
        .update_key = build::update_key,
        .download_page = build::download_page,
    };
}

Result<Config> Config::load([[maybe_unused]] const Environment& environment) {
    // Decided at compile time: any other build ignores the variable, which leaves the parameter
    // unused. In a development build, a named file that cannot be read is an error and does not
    // fall back to the built-in settings.
    if constexpr (build::development) {
        if (const auto file = environment.find("VENDARILO_DEV_CONFIG"); file != environment.end()) {
            return Config(TRY(read_json<Overridden>(file->second)));
        }
    }
    return built_in();
}

}  // namespace vendarilo
