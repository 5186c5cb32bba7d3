#pragma once

#include <optional>
#include <vector>

#include "base/path.hpp"
#include "collab/engine/answers.hpp"

namespace vendarilo::collab::engine {

/// The list files of one call, deleted when the object goes. An empty list has no file.
class Lists {
public:
    static Result<Lists> write(const Path& folder, const std::vector<PluginMissing>& absent,
                               const std::vector<Json>& stale);

    Lists(Lists&& other) noexcept;
    Lists& operator=(Lists&&) = delete;
    ~Lists();

    const std::optional<Path>& absent() const { return absent_; }
    const std::optional<Path>& stale() const { return stale_; }

private:
    Lists() = default;

    std::optional<Path> absent_;
    std::optional<Path> stale_;
};

}  // namespace vendarilo::collab::engine
