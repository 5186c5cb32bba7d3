/*
 * Finds the project id in the addresses the application is opened with, and opens that project's
 * page. An address passes only if both its beginning and its id match in full; others are skipped
 * without an error.
 */
#include "shell/deep_link.hpp"

#include <algorithm>
#include <array>

#include "account/sign_in.hpp"
#include "shell/window.hpp"

namespace vendarilo {

bool is_uuid(std::string_view text) {
    constexpr std::array<std::size_t, 5> lengths{8, 4, 4, 4, 12};
    // Both the number of groups and each length must match, so a missing or an extra hyphen fails
    // as well.
    return std::ranges::equal(split(text, '-'), lengths, [](std::string_view group, std::size_t length) {
        return group.size() == length && std::ranges::all_of(group, is_hex_digit);
    });
}

std::optional<std::string> project_of(std::string_view address) {
    // A user, a port, a query, a fragment or a longer path each break either the beginning or the id.
    constexpr std::string_view beginning = "vendarilo://open/";
    if (ascii_lower(address.substr(0, beginning.size())) != beginning) return std::nullopt;
    const auto id = without_trailing(address.substr(beginning.size()), '/');
    if (!is_uuid(id)) return std::nullopt;
    return std::string(id);
}

std::optional<std::string> first_linked_project(const std::vector<std::string>& addresses) {
    for (const auto& address : addresses) {
        if (auto id = project_of(address)) return id;
    }
    return std::nullopt;
}

void open_project(Shell& shell, std::string_view project_id) {
    if (!counts_as_signed_in(shell.app)) return open_setup(shell);
    open_page(shell, shared_project_path(project_id));
}

}  // namespace vendarilo
