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

/// The application's time from its launch to the moment, signed out, over that of two least programs that show the
/// setup page in a web view of the same size. Each launch is of a fresh process on a desktop of its own.
struct StartRatios {
    /// Against one that goes through the check page first and keeps its cookies on the disk, as the application must.
    Measured checking;

    /// Against one that loads the setup page at once and keeps nothing.
    Measured bare;
};

StartRatios start_up_ratios(StartMoment moment);

/// The figure's rows: the ratio against the checking web view, with the target, and the one against the bare view.
std::vector<Row> start_up_rows(std::string_view name, StartMoment moment);

}  // namespace vendarilo::bench
