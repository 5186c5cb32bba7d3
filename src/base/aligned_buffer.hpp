#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace vendarilo {

/// Room for bulk reads and writes that starts on a page boundary. The kernel copies into and out of such an address
/// several times faster than into one that a large allocation leaves a few bytes past the boundary.
class AlignedBuffer {
public:
    explicit AlignedBuffer(std::size_t size);

    std::span<char> bytes() const { return {start_.get(), size_}; }

    /// The alignment that every buffer has.
    static std::size_t alignment();

private:
    struct Release {
        void operator()(char* start) const;
    };

    std::unique_ptr<char[], Release> start_;
    std::size_t size_;
};

}  // namespace vendarilo
