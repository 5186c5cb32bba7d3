#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.hpp"

// vendarilo://open/<UUID> opens a shared project's page. Anybody can send such a link, so nothing else is accepted.
namespace vendarilo {

/// Five groups of 8, 4, 4, 4 and 12 hexadecimal digits, in either case.
bool is_uuid(std::string_view text);

/// The id as the link spells it.
std::optional<std::string> project_of(std::string_view address);

/// That of the first project link.
std::optional<std::string> first_linked_project(const std::vector<std::string>& addresses);

/// Without a sign-in, the setup page opens instead and the link is forgotten.
void open_project(Shell& shell, std::string_view project_id);

}  // namespace vendarilo
