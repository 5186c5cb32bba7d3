#pragma once

#include <map>
#include <memory>
#include <optional>

#include "base/clock.hpp"
#include "overlay/nodes.hpp"

namespace vendarilo::overlay {

/// Whether a search may ask Live, or makes do with what was read before, however old.
enum class Reading : bool { CachedOnly, Fresh };

/// Reads the tree under Live's main window level by level. Reading is slow, and slower the busier Live is, so a level
/// is kept for twenty times what it cost, within 300 ms and 3 s. For one thread only.
class Walker {
public:
    /// Never null. Holding it keeps the nodes alive when their level is read again.
    using Children = std::shared_ptr<const Nodes>;

    Walker(const TreeSource& source, const Clock& clock) : source_(source), clock_(clock) {}

    const TreeSource& source() const { return source_; }

    /// Null while there is none; nothing is found then.
    const AxHandle& window() const { return window_; }

    /// Starts afresh on another window, or on none.
    void reset(AxHandle window);

    void forget_levels_older_than(Duration age);

    /// The children of `element`, which is the one that `path` leads to.
    Children children(const Steps& path, const AxElement& element);
    Children looked(const Steps& path, const AxElement& element, Reading reading);

    /// The children as they were last read; none if they never were.
    Children cached(const Steps& path) const;

    /// The element whose keys are exactly the path, or null.
    AxHandle element(const Steps& path);

    /// The element's rectangle as it was last read.
    std::optional<Rect> place_of(const Steps& path) const;

private:
    struct Level {
        Children nodes;
        Instant read_at;
        Duration lifetime;
    };

    const TreeSource& source_;
    const Clock& clock_;
    AxHandle window_;
    std::map<Steps, Level> levels_;
};

}  // namespace vendarilo::overlay
