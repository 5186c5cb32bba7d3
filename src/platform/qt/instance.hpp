#pragma once

#include <QLocalServer>

#include "base/file.hpp"
#include "host/instance.hpp"
#include "platform/qt/event_loop.hpp"

namespace vendarilo {

/// The first process holds a lock on a file in the data folder, which the system releases however the process ends.
/// The file names a local socket, through which a later process sends its arguments: they may be links.
class QtInstance final : public Instance {
public:
    QtInstance(QtEventLoop& loop, std::vector<std::string> arguments);

    Result<Claim> claim(const Path& data_folder, Clock& clock) override;
    Result<> listen() override;

private:
    void hear_later_start(QLocalSocket& socket);
    bool hand_over(const std::string& socket_name) const;

    QtEventLoop& loop_;
    std::vector<std::string> arguments_;
    File lock_;
    QLocalServer server_;
};

}  // namespace vendarilo
