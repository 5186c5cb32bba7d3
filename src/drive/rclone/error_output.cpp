/*
 * Reads the drive program's error output until it ends, keeping the latest bytes in a Tail and
 * handing complete lines to a callback. Closing the Tail releases whoever waits for the full log.
 */
#include "drive/rclone/error_output.hpp"

#include <algorithm>
#include <array>

#include "base/text.hpp"

namespace vendarilo::drive::rclone {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx: 0xA9 gives 0x80, but "a" (0x61) gives 0x40.
bool continues_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::vector<std::string> Lines::push(std::string_view bytes) {
    buffer_ += bytes;
    auto pieces = split(buffer_, '\n');
    const auto unfinished = pieces.back();
    pieces.pop_back();

    std::vector<std::string> lines;
    lines.reserve(pieces.size());
    for (const auto piece : pieces) lines.push_back(utf8_lossy(without_trailing(piece, '\r')));
    // The pieces are views into buffer_, so it is replaced last, through a new string. After "ab",
    // pushing "c\nd" returns "abc" and keeps "d"; an overlong remainder is dropped.
    buffer_ = std::string(unfinished.size() > longest_unfinished ? "" : unfinished);
    return lines;
}

void Tail::append(std::string_view bytes) {
    const auto kept = kept_.lock();
    auto& all = kept->bytes;
    all += bytes;
    if (all.size() <= capacity) return;
    // The cut moves past continuation bytes, so the kept text never starts inside a character.
    all.erase(all.begin(), std::find_if_not(all.end() - capacity, all.end(), continues_character));
}

std::string Tail::text() const { return utf8_lossy(kept_.lock()->bytes); }

void Tail::close() {
    kept_.update([](Kept& kept) { kept.closed = true; });
}

void Tail::wait_until_closed(Clock& clock, Duration limit) {
    kept_.wait_for(clock, limit, [](const Kept& kept) { return kept.closed; });
}

void read_error_output(const File& pipe, Tail& tail, const LineHandler& on_line,
                       const std::optional<InputWait>& waits) {
    const ScopeExit close([&] { tail.close(); });
    std::array<char, 4096> buffer{};
    Lines lines;
    while (true) {
        if (waits) waits->until_readable(pipe);
        const auto chunk = pipe.read(buffer);
        if (!chunk || chunk->empty()) return;
        tail.append(*chunk);
        for (const auto& line : lines.push(*chunk)) on_line(line);
    }
}

}  // namespace vendarilo::drive::rclone
