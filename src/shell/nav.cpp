#include "shell/nav.hpp"

#include "base/text.hpp"
#include "base/url.hpp"
#include "shell/assets.hpp"

namespace vendarilo {
namespace {

std::string scheme_of(std::string_view address) {
    const auto colon = address.find(':');
    return colon == std::string_view::npos ? "" : ascii_lower(address.substr(0, colon));
}

/// Only the part before the path is parsed: browsers accept paths and fragments that our parser would refuse.
std::optional<Url> server_of(std::string_view address) {
    const auto colon = address.find(':');
    if (colon == std::string_view::npos || address.substr(colon, 3) != "://") return std::nullopt;
    return Url::parse(address.substr(0, address.find_first_of("/\\?#", colon + 3)));
}

/// One text for each origin; nothing for an address whose origin equals no other.
std::optional<std::string> origin_of(std::string_view address) {
    if (scheme_of(address) == "blob") address.remove_prefix(address.find(':') + 1);
    if (!is_web_address(address)) return std::nullopt;
    const auto server = server_of(address);
    if (!server) return std::nullopt;
    const auto port = server->port.value_or(server->scheme == "https" ? 443 : 80);
    return server->scheme + "://" + server->host + ":" + std::to_string(port);
}

// The pages that the window loads as it starts, the check page and the service's own, are told by their text: the
// parser would first have to open libcurl on the main thread, which the window would wait for.
bool is_embedded(std::string_view address) {
    if (address.starts_with(asset_address("/"))) return true;
    const auto server = server_of(address);
    return server && server->scheme == asset_scheme && server->host == asset_host;
}

}  // namespace

bool is_web_address(std::string_view address) {
    const auto scheme = scheme_of(address);
    return scheme == "http" || scheme == "https";
}

bool same_origin(std::string_view address, std::string_view origin) {
    // Told by its text, as `is_embedded` tells the check page.
    if (is_web_address(origin) && address.starts_with(std::string(origin) + "/")) return true;
    const auto found = origin_of(address);
    return found && found == origin_of(origin);
}

NavDecision decide(std::string_view address, std::string_view service_origin) {
    if (same_origin(address, service_origin) || is_embedded(address) || address == "about:blank") {
        return NavDecision::Allow;
    }
    return is_web_address(address) ? NavDecision::OpenInBrowser : NavDecision::Deny;
}

}  // namespace vendarilo
