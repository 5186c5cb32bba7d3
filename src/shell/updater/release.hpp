#pragma once

#include <optional>
#include <string>

#include "host/app.hpp"

namespace vendarilo::updater {

/// The update manifest, /desktop/latest.json at the downloads origin.
struct Release {
    std::string version;

    /// Of the package: a gzipped tar archive that holds the application bundle.
    std::string url;

    /// The text of the package's .minisig file.
    std::string signature;

    static auto json_fields() {
        return fields(field("version", &Release::version), field("url", &Release::url),
                      field("signature", &Release::signature));
    }
};

/// Nothing when the latest release is no newer than this application.
Result<std::optional<Release>> newer_release(App& app);

/// The package's bytes, once `verify_package` has accepted them.
Result<std::string> download_package(App& app, const Release& release);

/// The package must be signed with the build's update key, and the signature's trusted comment must hold the word
/// "version:" followed by the release's version. The manifest is not signed, so without that word whoever can change
/// it could pass an old package off as a new one.
Result<> verify_package(const Config& config, const Release& release, std::string_view package);

}  // namespace vendarilo::updater
