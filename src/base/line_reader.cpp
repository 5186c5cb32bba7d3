/*
 * Turns blocks read from a file into lines. The buffer is refilled only once its unread range is
 * used up, so next gathers a line that spans several reads in a string of its own, while
 * arrived_line looks at the same range without moving it.
 */
#include "base/line_reader.hpp"

namespace vendarilo {

IoResult<std::optional<std::string>> LineReader::next() {
    std::string line;
    while (true) {
        if (unread_start_ == unread_end_) {
            if (waits_) waits_->until_readable(source_);
            unread_end_ = TRY(source_.read(buffer_)).size();
            unread_start_ = 0;
            // A line that the stream ends inside may be cut anywhere, and so is not one.
            if (unread_end_ == 0) return std::nullopt;
        }
        const auto unread = std::string_view(buffer_).substr(unread_start_, unread_end_ - unread_start_);
        const auto piece = unread.substr(0, unread.find('\n'));
        // Tested before the append; a line of exactly longest_line_ bytes still passes.
        if (line.size() + piece.size() > longest_line_) return io_failure(EMSGSIZE);

        line += piece;
        unread_start_ += piece.size();
        // A shorter piece means that a line feed stopped it: of "ab\ncd" the piece is 2 of 5
        // bytes, and the next call starts at "cd".
        if (piece.size() < unread.size()) {
            ++unread_start_;
            return line;
        }
    }
}

std::optional<std::string_view> LineReader::arrived_line() const {
    const auto unread = std::string_view(buffer_).substr(unread_start_, unread_end_ - unread_start_);
    const auto end = unread.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    return unread.substr(0, end);
}

}  // namespace vendarilo
