#pragma once

#include <cstdint>

#include "base/file.hpp"

// TCP on 127.0.0.1, the only address this program listens on.
namespace vendarilo {

/// Port 0 asks the system for a free one; `port_of` tells which.
IoResult<File> listen_on_port(std::uint16_t port);
IoResult<std::uint16_t> port_of(const File& listener);

/// A port that nothing listened on a moment ago.
IoResult<std::uint16_t> free_port();

/// Connections from both send small writes at once.
IoResult<File> accept_connection(const File& listener);
IoResult<File> connect_to_port(std::uint16_t port);

/// Whether the other end of an accepted connection has a loopback address.
bool has_local_peer(const File& connection);

/// Ends the socket's traffic, which wakes a thread that is blocked on it. The descriptor stays open.
void shut_down_socket(const File& socket);

// Sockets that have a name in the file system.
/// Takes the place of a socket that a dead process left there. `accept_connection` takes its connections.
IoResult<File> listen_on_path(const Path& path);
IoResult<File> connect_to_path(const Path& path);

}  // namespace vendarilo
