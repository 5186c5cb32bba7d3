/*
 * Lets a call through if its command is in the manifest's table or manages subscriptions, and its
 * document has the service's origin. The document's own scheme is tested as well, because
 * `same_origin` looks past the `blob:` prefix.
 */
#include "shell/permissions.hpp"

#include <algorithm>

#include "manifest/permissions.hpp"
#include "shell/nav.hpp"

namespace vendarilo {
namespace {

bool is_granted(std::string_view command) {
    return command == manifest::listen_command || command == manifest::unlisten_command ||
           std::ranges::find(manifest::page_commands, command) != manifest::page_commands.end();
}

}  // namespace

std::vector<std::string> page_commands() { return {manifest::page_commands.begin(), manifest::page_commands.end()}; }

bool page_may_call(std::string_view command, std::string_view document_address, std::string_view service_origin) {
    // A blob has the service's origin, but may hold whatever somebody uploaded.
    return is_granted(command) && is_web_address(document_address) && same_origin(document_address, service_origin);
}

}  // namespace vendarilo
