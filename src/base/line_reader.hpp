#pragma once

#include <optional>
#include <string>

#include "base/clock.hpp"
#include "base/file.hpp"

namespace vendarilo {

/// Cuts what arrives on a pipe or socket into lines, holding no more than one line's worth.
class LineReader {
public:
    LineReader(const File& source, std::size_t longest_line, std::optional<InputWait> waits = std::nullopt)
        : source_(source), longest_line_(longest_line), waits_(std::move(waits)) {}

    /// The next line without its line feed. Nothing at the end of the stream, also when it ends inside a line. A line
    /// of more than `longest_line` bytes fails with EMSGSIZE, and the reader is of no use after a failure.
    IoResult<std::optional<std::string>> next();

    /// The line that `next` will give, if the whole of it has arrived already.
    std::optional<std::string_view> arrived_line() const;

private:
    const File& source_;
    std::size_t longest_line_;
    std::optional<InputWait> waits_;
    std::string buffer_ = std::string(std::size_t{64} * 1024, '\0');
    std::size_t unread_start_ = 0;
    std::size_t unread_end_ = 0;
};

}  // namespace vendarilo
