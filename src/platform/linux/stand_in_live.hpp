#pragma once

#include <string>
#include <vector>

#include "base/json.hpp"
#include "base/path.hpp"
#include "host/desktop.hpp"

namespace vendarilo {

/// The way to the stand-in Live of one home folder, over its control socket. Any thread may use it.
class StandInLive {
public:
    explicit StandInLive(const Path& home) : socket_(home / ".stand-ins" / "live.sock") {}

    /// The answer to a request; null when it is refused or no stand-in runs.
    Json ask(const std::vector<std::string>& request) const;

    /// Its application element, whose one attribute is the main window.
    AxHandle application() const;

private:
    Path socket_;
};

/// The stand-in gives a frame as [x, y, width, height].
std::optional<ListedWindow::Bounds> bounds_in(const Json& frame);

}  // namespace vendarilo
