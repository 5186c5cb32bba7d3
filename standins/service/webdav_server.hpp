#pragma once

#include <memory>
#include <string>

#include "base/child.hpp"
#include "base/threads.hpp"
#include "standins/service/http_message.hpp"

namespace vendarilo::standin {

/// A real WebDAV server over a folder: `rclone serve webdav`, on a free port and without a sign-in. Every request sees
/// the folder as it is at that moment.
class WebDavServer {
public:
    /// Serves below `base_path` once it returns. Throws when rclone does not start.
    WebDavServer(const Path& folder, const std::string& base_path);
    ~WebDavServer() { child_->end(); }

    /// The server's answer to a request that somebody else received.
    Response forward(const Request& request) const;

private:
    std::string password_;
    std::unique_ptr<Child> child_;
    std::uint16_t port_ = 0;
    std::uint16_t remote_control_port_ = 0;
    Threads threads_;
};

}  // namespace vendarilo::standin
