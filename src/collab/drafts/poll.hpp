#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "collab/state/collab.hpp"

namespace vendarilo::collab::drafts {

/// Told after every pass, on the poll's thread, what the tray should say about new versions, if anything.
using NoticeListener = std::function<void(const std::optional<std::string>& notice)>;

inline constexpr Duration period = 30s;

/// The notice after a pass in which the service left a project unanswered and no other notice was due.
inline constexpr std::string_view unchecked_notice = "Shared projects could not be checked";

/// Starts the thread that asks the service about each project on this computer and sends the page "collab://status".
/// While nobody is signed in it does nothing.
void start_poll(Collab& collab, NoticeListener on_notice);

}  // namespace vendarilo::collab::drafts
