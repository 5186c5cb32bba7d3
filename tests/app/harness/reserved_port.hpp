#pragma once

#include <cstdint>

#include "base/file.hpp"

namespace vendarilo::test {

/// A loopback port for another process to listen on, as often as it likes. Meanwhile the system gives it to nobody
/// who asks for a free one.
class ReservedPort {
public:
    ReservedPort();

    std::uint16_t number() const { return number_; }

private:
    File socket_;
    std::uint16_t number_ = 0;
};

}  // namespace vendarilo::test
