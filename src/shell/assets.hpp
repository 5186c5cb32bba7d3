#pragma once

#include <optional>
#include <string>
#include <string_view>

// The files inside the executable, as the web views get them.
namespace vendarilo {

/// The app-local origin.
inline constexpr std::string_view asset_scheme = "vendarilo-app";
inline constexpr std::string_view asset_host = "localhost";

/// A page writes this as the `nonce` of its style element.
inline constexpr std::string_view style_nonce_placeholder = "__STYLE_NONCE__";

struct ServedAsset {
    std::string media_type;
    std::string body;
};

/// The address of an embedded file, such as "/offline.html".
std::string asset_address(std::string_view key);

/// The file for a request's path, which is still percent-encoded. A page comes with its content policy, in a meta
/// element at the start of its `<head>`.
std::optional<ServedAsset> serve_asset(std::string_view path);

}  // namespace vendarilo
