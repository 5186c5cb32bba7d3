/*
 * Reads the feed of changes and turns it into a call that makes the drive program forget stale
 * listings. parse_changes yields the next cursor and a Forget, forget_args writes that as
 * command-line words, and forget_body turns the words into JSON.
 */
#include "drive/changes.hpp"

#include <span>

#include "base/text.hpp"
#include "base/url.hpp"

namespace vendarilo::drive {
namespace {

Forget parse_paths(std::span<const std::string_view> lines) {
    Forget forget;
    for (auto line : lines) {
        // The carriage return goes first, or "reset\r" would be taken for a path.
        if (line.ends_with('\r')) line.remove_suffix(1);
        // One such line outweighs all paths, including those already gathered.
        if (line == "/" || line == "reset") return {Forget::Everything};
        if (line.empty()) continue;
        forget.kind = Forget::Paths;
        forget.paths.emplace_back(line);
    }
    return forget;
}

}  // namespace

std::string changes_url(std::string_view base, std::string_view cursor) {
    return fmt::format("{}/drive/dav/changes/me?since={}", without_trailing(base, '/'), encode_query(cursor));
}

std::optional<ChangeSet> parse_changes(std::string_view body) {
    constexpr std::string_view label = "cursor ";
    const auto lines = split(body, '\n');
    if (!lines.front().starts_with(label)) return std::nullopt;

    const auto cursor = trim(lines.front().substr(label.size()));
    if (cursor.empty()) return std::nullopt;
    return ChangeSet{std::string(cursor), parse_paths(std::span(lines).subspan(1))};
}

std::optional<std::vector<std::string>> forget_args(const Forget& forget) {
    if (forget.kind == Forget::Nothing || (forget.kind == Forget::Paths && forget.paths.empty())) return std::nullopt;

    // Without any folder named, the program forgets them all.
    std::vector<std::string> arguments{"vfs/forget"};
    for (const auto& path : forget.paths) {
        // The size counts the command itself, so paths a, b and c become "dir=a", "dir2=b" and
        // "dir3=c".
        const auto position = arguments.size();
        arguments.push_back(position == 1 ? fmt::format("dir={}", path) : fmt::format("dir{}={}", position, path));
    }
    return arguments;
}

Json forget_body(const std::vector<std::string>& arguments) {
    auto body = Json::object();
    for (const std::string_view argument : arguments) {
        // Only the first equals sign splits: "dir=a=b" gives "dir" the value "a=b". The command
        // has none and is left out.
        const auto equals = argument.find('=');
        if (equals != std::string_view::npos) body[argument.substr(0, equals)] = argument.substr(equals + 1);
    }
    return body;
}

}  // namespace vendarilo::drive
