#pragma once

#include <string_view>

namespace vendarilo::manifest {

/// For the embedded pages. Each response adds the page's script hashes and style nonces, which switch off
/// 'unsafe-inline'.
inline constexpr std::string_view content_policy =
    "default-src 'self'; script-src 'self' 'unsafe-inline'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
    "connect-src http: https:";

}  // namespace vendarilo::manifest
