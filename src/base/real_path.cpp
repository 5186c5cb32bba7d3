#include "base/real_path.hpp"

#include <algorithm>

namespace vendarilo {

IoResult<Path> real_path(const Path& path) {
    std::error_code error;
    auto real = std::filesystem::canonical(path, error);
    if (error) return io_failure(error.value());
    return real;
}

bool resolves_within(const Path& path, const Path& folder) {
    const auto inner = real_path(path);
    const auto outer = real_path(folder);
    return inner && outer &&
           std::mismatch(outer->begin(), outer->end(), inner->begin(), inner->end()).first == outer->end();
}

}  // namespace vendarilo
