#pragma once

#include <string>
#include <utility>

#include <fmt/format.h>

namespace vendarilo {

/// Writes one line to standard error, in one piece, so that lines of different threads never mix. A line of more than
/// 4096 characters is cut there, and says how much was left out.
void write_log_line(std::string line);

template <class... Arguments>
void log_line(fmt::format_string<Arguments...> text, Arguments&&... arguments) {
    write_log_line(fmt::format(text, std::forward<Arguments>(arguments)...));
}

}  // namespace vendarilo
