#include "drive/rclone/refusal.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace vendarilo::drive::rclone {
namespace {

constexpr std::string_view separator = ": ";

/// Such as Sabre\DAV\Exception\InsufficientStorage: a name for programs, which is no sentence.
bool is_code_name(std::string_view part) {
    return !part.empty() && std::ranges::none_of(part, [](char c) { return c == ' '; });
}

}  // namespace

std::optional<Refusal> refusal_in(std::string_view line) {
    line = trim_end(line);
    const auto at = line.rfind(separator);
    if (!contains(line, "ERROR : ") || at == std::string_view::npos) return std::nullopt;

    // The reason phrase may be anything, or missing; a fourth digit means that it is no status.
    const auto status = line.substr(at + separator.size());
    const bool is_status = status.size() >= 3 && status[0] >= '1' && status[0] <= '5' && is_ascii_digit(status[1]) &&
                           is_ascii_digit(status[2]) && (status.size() == 3 || status[3] == ' ');
    if (!is_status) return std::nullopt;
    return Refusal{.status = *parse_integer<int>(status.substr(0, 3)), .before = line.substr(0, at)};
}

std::optional<std::string> server_sentence(const Refusal& refusal, std::string_view opening) {
    const auto start = refusal.before.find(opening);
    if (start == std::string_view::npos) return std::nullopt;
    auto sentence = refusal.before.substr(start);
    if (const auto last = sentence.rfind(separator);
        last != std::string_view::npos && is_code_name(sentence.substr(last + separator.size()))) {
        sentence = sentence.substr(0, last);
    }
    return std::string(trim(sentence));
}

}  // namespace vendarilo::drive::rclone
