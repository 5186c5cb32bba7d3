/*
 * Resolves paths through the file system, with failures as values instead of exceptions, and tests
 * containment by comparing two resolved paths.
 */
#include "base/real_path.hpp"

#include <algorithm>

namespace vendarilo {

IoResult<Path> real_path(const Path& path) {
    std::error_code error;
    auto real = std::filesystem::canonical(path, error);
    if (error) return io_failure(error.value());
    return real;
}

std::optional<Path> path_within(const Path& folder, const Path& path) {
    const auto outer = real_path(folder);
    const auto inner = real_path(path);
    if (!outer || !inner) return std::nullopt;

    // Whole components are compared, so /a/bc is not within /a/b. For /a/b and /a/b/c/d the folder
    // is used up and c/d is left.
    const auto [outer_end, rest] = std::mismatch(outer->begin(), outer->end(), inner->begin(), inner->end());
    if (outer_end != outer->end()) return std::nullopt;
    Path within;
    for (auto piece = rest; piece != inner->end(); ++piece) within /= *piece;
    return within;
}

}  // namespace vendarilo
