#include "base/socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace vendarilo::loopback {
namespace {

sockaddr_in address_of(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

sockaddr* generic(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }

void switch_on(const File& socket, int level, int option) {
    const int on = 1;
    ::setsockopt(socket.descriptor(), level, option, &on, sizeof on);
}

IoResult<File> adopt(int descriptor) {
    if (descriptor < 0) return io_failure();
    ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    File socket(descriptor);
    switch_on(socket, IPPROTO_TCP, TCP_NODELAY);
    return socket;
}

}  // namespace

IoResult<File> listen(std::uint16_t port) {
    auto socket = TRY(adopt(::socket(AF_INET, SOCK_STREAM, 0)));
    switch_on(socket, SOL_SOCKET, SO_REUSEADDR);
    auto address = address_of(port);
    if (::bind(socket.descriptor(), generic(address), sizeof address) != 0) return io_failure();
    if (::listen(socket.descriptor(), SOMAXCONN) != 0) return io_failure();
    return socket;
}

IoResult<std::uint16_t> port_of(const File& listener) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(listener.descriptor(), generic(address), &size) != 0) return io_failure();
    return ntohs(address.sin_port);
}

IoResult<std::uint16_t> free_port() { return port_of(TRY(listen(0))); }

IoResult<File> accept(const File& listener) {
    return adopt(retry_interrupted([&] { return ::accept(listener.descriptor(), nullptr, nullptr); }));
}

IoResult<File> connect(std::uint16_t port) {
    auto socket = TRY(adopt(::socket(AF_INET, SOCK_STREAM, 0)));
    auto address = address_of(port);
    if (::connect(socket.descriptor(), generic(address), sizeof address) != 0) return io_failure();
    return socket;
}

void shut_down(const File& socket) { ::shutdown(socket.descriptor(), SHUT_RDWR); }

}  // namespace vendarilo::loopback
