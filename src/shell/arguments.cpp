/*
 * Turns the JSON text of a command's call into a reader of its arguments, and words the failures
 * so that each names the command and the key.
 */
#include "shell/arguments.hpp"

#include "collab/store/ids.hpp"

namespace vendarilo {

Result<ArgumentReader> ArgumentReader::parse(std::string_view command, std::string_view json) {
    // Checked before parsing, so an oversized text costs no parsing time.
    if (json.size() > longest_text) return invalid(command, "args", fmt::format("longer than {} bytes", longest_text));
    auto payload = JsonDocument::parse(json);
    if (!payload) return invalid(command, "args", payload.error());
    return ArgumentReader(command, std::move(*payload));
}

Result<> ArgumentReader::check(const IdArgument& argument) const {
    // Reads the value a second time; if that fails, `read_each` has already noted the same fault
    // and keeps the first.
    TRY(collab::check_id(TRY(read(argument))));
    return {};
}

Failure<std::string> ArgumentReader::missing(std::string_view key) const {
    return invalid(command_, key, fmt::format("command {} missing required key {}", command_, key));
}

Failure<std::string> ArgumentReader::invalid(std::string_view command, std::string_view key, std::string_view reason) {
    return fail("invalid args `{}` for command `{}`: {}", key, command, reason);
}

}  // namespace vendarilo
