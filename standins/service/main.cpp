#include <cstdio>
#include <exception>

#include "base/child.hpp"
#include "base/log.hpp"
#include "base/text.hpp"
#include "standins/service/rehearsal.hpp"
#include "standins/service/service.hpp"

// vendarilo-standin-service [PORT]
//
// Prints its origin and serves until it is killed. It knows ann@example.com and bob@example.com, whose device tokens
// are dev_ann and dev_bob.
int main(int count, char** arguments) try {
    using namespace vendarilo;
    ignore_broken_pipes();

    const auto port = parse_integer<std::uint16_t>(count > 1 ? arguments[1] : "0");
    if (!port || count > 2) {
        log_line("usage: vendarilo-standin-service [PORT]");
        return 2;
    }

    standin::Service service(*port);
    service.add_account("ann@example.com", "dev_ann");
    service.add_account("bob@example.com", "dev_bob");
    standin::add_rehearsal_routes(service, process_environment()["HOME"]);
    fmt::print("{}\n", service.origin());
    std::fflush(stdout);

    while (service.clock().sleep_for(24h)) continue;
    return 0;
} catch (const std::exception& error) {
    vendarilo::log_line("vendarilo-standin-service: {}", error.what());
    return 1;
}
