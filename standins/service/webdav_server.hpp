#pragma once

#include <memory>

#include "base/child.hpp"
#include "base/threads.hpp"
#include "standins/service/http_message.hpp"

namespace vendarilo::standin {

/// A real WebDAV server over a folder: `rclone serve webdav`, on a free port and without a sign-in.
class WebDavServer {
public:
    /// Serves below `base_path` once it returns. Throws when rclone does not start.
    WebDavServer(const Path& folder, const std::string& base_path);
    ~WebDavServer() { child_->end(); }

    /// The server's answer to a request that somebody else received.
    Response forward(const Request& request) const;

private:
    std::unique_ptr<Child> child_;
    std::uint16_t port_ = 0;
    Threads threads_;
};

}  // namespace vendarilo::standin
