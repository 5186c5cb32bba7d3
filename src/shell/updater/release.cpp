/*
 * Finds a newer release, downloads its package and verifies it. The manifest gives a `Release`,
 * whose version is compared with the running one; the package it points to is handed on only once
 * `verify_package` has tied its bytes to the update key and to that version.
 */
#include "shell/updater/release.hpp"

#include <algorithm>

#include "base/digest.hpp"
#include "base/http.hpp"
#include "shell/updater/minisign.hpp"
#include "shell/updater/version.hpp"

namespace vendarilo::updater {
namespace {

constexpr std::size_t largest_manifest = std::size_t{1024} * 1024;
// 1024 times 1 MiB, so 1 GiB.
constexpr std::size_t largest_package = 1024 * largest_manifest;

Result<std::string> fetch(App& app, const std::string& url, std::size_t largest) {
    auto response = TRY(HttpClient(app.network_clock, {.body_size = largest}).send({.url = url}));
    if (response.status != 200) return fail("The server answered with status {}.", response.status);
    if (!response.complete) return fail("The answer did not arrive whole.");
    return std::move(response.body);
}

Result<Version> version_in(std::string_view text) {
    auto version = Version::parse(text);
    if (!version) return fail("{} is not a version.", text);
    return std::move(*version);
}

}  // namespace

Result<std::optional<Release>> newer_release(App& app) {
    const auto manifest = TRY(fetch(app, app.config.downloads_origin + "/desktop/latest.json", largest_manifest));
    auto release = TRY(parse_as<Release>(manifest));
    // An equal version is no news. A version that cannot be parsed, on either side, is an error
    // and not "no update".
    if (TRY(version_in(release.version)) <= TRY(version_in(app.config.version))) return std::nullopt;
    return release;
}

Result<std::string> download_package(App& app, const Release& release) {
    auto package = TRY(fetch(app, release.url, largest_package));
    TRY(verify_package(app.config, release, package));
    return package;
}

Result<> verify_package(const Config& config, const Release& release, std::string_view package) {
    // A key that is not Base64 becomes an empty key file, which `verify_minisign` refuses, so no
    // package passes then.
    const auto key_file = from_base64(config.update_key).value_or("");
    const auto comment = replace_all(TRY(verify_minisign(key_file, release.signature, package)), "\t", " ");
    const auto words = split(comment, ' ');
    // Whole words are compared: "version:1.2.10" does not pass for version 1.2.1.
    if (std::find(words.begin(), words.end(), "version:" + release.version) == words.end()) {
        return fail("The package was not signed as version {}.", release.version);
    }
    return {};
}

}  // namespace vendarilo::updater
