#pragma once

namespace vendarilo {

/// Before the first web view: what the browser engine is to do unlike its default.
void choose_engine_switches();

}  // namespace vendarilo
