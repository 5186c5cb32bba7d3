#include "tests/app/harness/reserved_port.hpp"

#include <netinet/in.h>
#include <sys/socket.h>

#include "base/socket.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {

ReservedPort::ReservedPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    // Bound but not listening: on Linux, a listener that sets SO_REUSEADDR too can then bind beside it.
    const int on = 1;
    const sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (::bind(socket_.descriptor(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::setsockopt(socket_.descriptor(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        abandon(io_failure().error.message);
    }
    number_ = must(port_of(socket_));
}

}  // namespace vendarilo::test
