#pragma once

#include "base/clock.hpp"
#include "base/path.hpp"
#include "base/result.hpp"

namespace vendarilo {

/// Keeps the application to one process for each data folder.
class Instance {
public:
    enum class Claim {
        Granted,
        /// Another process runs. It has been told of this start and its links, and this one should end.
        HandedOver,
    };

    virtual ~Instance() = default;

    /// A process that is on its way out does not count: the call waits on the clock until it has gone.
    virtual Result<Claim> claim(const Path& data_folder, Clock& clock) = 0;

    /// Once granted, hands later starts over to this process. Until then, they wait for it.
    virtual Result<> listen() = 0;
};

}  // namespace vendarilo
