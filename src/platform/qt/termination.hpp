#pragma once

#include <QObject>
#include <functional>

namespace vendarilo {

/// From now on SIGTERM, SIGINT and SIGHUP do not end the process, but call `handler` from the event loop for as long
/// as `owner` lives. Once in a process.
void on_termination_signal(QObject& owner, std::function<void()> handler);

}  // namespace vendarilo
