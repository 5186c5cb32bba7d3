#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vendarilo::updater {

/// A semantic version, ordered by precedence. Build metadata counts for nothing and is not kept.
struct Version {
    std::array<std::uint64_t, 3> numbers{};
    std::vector<std::string> pre_release;

    static std::optional<Version> parse(std::string_view text);

    std::strong_ordering operator<=>(const Version& other) const;
    bool operator==(const Version&) const = default;
};

}  // namespace vendarilo::updater
