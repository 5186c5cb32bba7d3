#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/child.hpp"
#include "base/path.hpp"
#include "base/result.hpp"

namespace vendarilo {

inline constexpr std::string_view product_name = "Vendarilo";
inline constexpr std::string_view bundle_identifier = "com.vendarilo.desktop";

/// The settings of the build (manifest/settings.cmake). Origins have no trailing "/".
struct Config {
    std::string version;
    std::string service_origin;
    std::string drive_origin;
    std::string downloads_origin;
    std::string token_prefix;
    std::string crash_report_dsn;

    /// Base64 of a minisign public-key file.
    std::string update_key;

    /// Without a scheme, as it is shown to the user.
    std::string download_page;

    std::uint16_t live_link_port = 47931;

    /// A folder of stand-ins for the system's tools; without one, the tools of macOS are used.
    std::optional<Path> tools_folder;

    /// As the build was configured.
    static Config built_in();

    /// A development build, and only that, lays the JSON file named by VENDARILO_DEV_CONFIG over the built-in
    /// settings. Its keys are the names of the members above.
    static Result<Config> load(const Environment& environment);
};

}  // namespace vendarilo
