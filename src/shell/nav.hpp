#pragma once

#include <string_view>

// Where the main window may go. Addresses are those that the web view reports, and so in their normal form.
namespace vendarilo {

enum class NavDecision { Allow, OpenInBrowser, Deny };

/// Whether the scheme is http or https.
bool is_web_address(std::string_view address);

/// Same scheme, host and port. A blob has the origin of the page that made it.
bool same_origin(std::string_view address, std::string_view origin);

NavDecision decide(std::string_view address, std::string_view service_origin);

}  // namespace vendarilo
