/*
 * Opens stream sockets on the loopback address or at a path in the file system, and gives back a
 * File or the error that stopped it. New descriptors, whether from socket or accept, pass through
 * adopt before listen_at or connect_to uses them. Listeners and clients build their address with
 * the same address_of overloads.
 */
#include "base/socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vendarilo {
namespace {

sockaddr_in address_of(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

IoResult<sockaddr_un> address_of(const Path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path of exactly the array's size is refused too, since the zeroed array must keep a byte
    // for the terminating NUL: with 108 bytes, as on Linux, 107 is the longest path.
    if (path.native().size() >= sizeof address.sun_path) return io_failure(ENAMETOOLONG);
    path.native().copy(address.sun_path, path.native().size());
    return address;
}

template <class Address>
sockaddr* generic(Address& address) {
    return reinterpret_cast<sockaddr*>(&address);
}

void switch_on(const File& socket, int level, int option) {
    const int on = 1;
    ::setsockopt(socket.descriptor(), level, option, &on, sizeof on);
}

// Takes over a descriptor fresh from the system, or passes on its failure. Close-on-exec keeps it
// out of programs executed later. Since switch_on ignores the result, the TCP option may be
// refused on a Unix-domain socket without failing the call.
IoResult<File> adopt(int descriptor) {
    if (descriptor < 0) return io_failure();
    ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    File socket(descriptor);
    switch_on(socket, IPPROTO_TCP, TCP_NODELAY);
    return socket;
}

template <class Address>
IoResult<File> listen_at(File socket, Address address) {
    if (::bind(socket.descriptor(), generic(address), sizeof address) != 0) return io_failure();
    if (::listen(socket.descriptor(), SOMAXCONN) != 0) return io_failure();
    return socket;
}

template <class Address>
IoResult<File> connect_to(int family, Address address) {
    auto socket = TRY(adopt(::socket(family, SOCK_STREAM, 0)));
    if (::connect(socket.descriptor(), generic(address), sizeof address) != 0) return io_failure();
    return socket;
}

}  // namespace

IoResult<File> listen_on_port(std::uint16_t port) {
    auto socket = TRY(adopt(::socket(AF_INET, SOCK_STREAM, 0)));
    // Has to come before bind. It lets a restarted listener take a port whose old connections are
    // still in TIME_WAIT.
    switch_on(socket, SOL_SOCKET, SO_REUSEADDR);
    return listen_at(std::move(socket), address_of(port));
}

IoResult<std::uint16_t> port_of(const File& listener) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(listener.descriptor(), generic(address), &size) != 0) return io_failure();
    return ntohs(address.sin_port);
}

IoResult<std::uint16_t> free_port() { return port_of(TRY(listen_on_port(0))); }

IoResult<File> accept_connection(const File& listener) {
    return adopt(retry_interrupted([&] { return ::accept(listener.descriptor(), nullptr, nullptr); }));
}

IoResult<File> connect_to_port(std::uint16_t port) { return connect_to(AF_INET, address_of(port)); }

bool has_local_peer(const File& connection) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getpeername(connection.descriptor(), generic(address), &size) != 0) return false;
    return ntohl(address.sin_addr.s_addr) >> IN_CLASSA_NSHIFT == IN_LOOPBACKNET;
}

void shut_down_socket(const File& socket) { ::shutdown(socket.descriptor(), SHUT_RDWR); }

IoResult<File> listen_on_path(const Path& path) {
    // A refused connection means that nobody listens there any more, so the name is removed, as
    // bind fails on one that exists. If a listener answers, the name stays and bind fails below.
    if (const auto other = connect_to_path(path); !other && other.error().code == ECONNREFUSED) ::unlink(path.c_str());
    auto socket = TRY(adopt(::socket(AF_UNIX, SOCK_STREAM, 0)));
    return listen_at(std::move(socket), TRY(address_of(path)));
}

IoResult<File> connect_to_path(const Path& path) { return connect_to(AF_UNIX, TRY(address_of(path))); }

}  // namespace vendarilo
