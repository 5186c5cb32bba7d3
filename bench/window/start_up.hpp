#pragma once

#include "bench/figure.hpp"

namespace vendarilo::bench {

/// The moments of a start, as the X server sees them.
enum class StartMoment {
    /// Something is drawn into the window for the first time.
    FirstPixels,

    /// The window shows the service's setup page as it looks once it has loaded.
    SetupPage,
};

/// The application's time from its launch to the moment, signed out, over that of the least program that shows the
/// setup page in a web view of the same size. Each launch is of a fresh process on a desktop of its own.
Measured start_up_ratio(StartMoment moment);

}  // namespace vendarilo::bench
