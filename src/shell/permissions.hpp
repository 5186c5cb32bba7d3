#pragma once

#include <string>
#include <string_view>
#include <vector>

// Who may call what (manifest/permissions.hpp). No window but the main one has a bridge, so only its pages can ask.
namespace vendarilo {

/// The names of the application's own commands.
std::vector<std::string> page_commands();

/// True for a command of the table, called by a document that was loaded from the service itself.
bool page_may_call(std::string_view command, std::string_view document_address, std::string_view service_origin);

}  // namespace vendarilo
