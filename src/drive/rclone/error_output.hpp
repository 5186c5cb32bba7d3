#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.hpp"
#include "base/file.hpp"
#include "base/monitor.hpp"

// The drive program's log, in constant memory however long it runs. Bytes are joined before they are decoded, since
// a read may end in the middle of a character.
namespace vendarilo::drive::rclone {

/// Cuts bytes that come in pieces into lines of text.
class Lines {
public:
    static constexpr std::size_t longest_unfinished = 16384;

    /// The lines that these bytes complete. An unfinished line that grows too long is dropped.
    std::vector<std::string> push(std::string_view bytes);

private:
    std::string buffer_;
};

/// The end of the log. Any thread may use it.
class Tail {
public:
    static constexpr std::size_t capacity = 8192;

    void append(std::string_view bytes);
    std::string text() const;

    /// Nothing more will come.
    void close();
    void wait_until_closed(Clock& clock, Duration limit);

private:
    struct Kept {
        std::string bytes;
        bool closed = false;
    };

    Monitor<Kept> kept_;
};

using LineHandler = std::function<void(std::string_view line)>;

/// Reads the pipe to its end and closes the tail.
void read_error_output(const File& pipe, Tail& tail, const LineHandler& on_line,
                       const std::optional<InputWait>& waits = std::nullopt);

}  // namespace vendarilo::drive::rclone
