#include <cstdio>
#include <exception>

#include "base/child.hpp"
#include "base/log.hpp"
#include "base/text.hpp"
#include "standins/service/drive.hpp"
#include "standins/service/rehearsal.hpp"
#include "standins/service/service.hpp"

// vendarilo-standin-service [PORT [DRIVE_FOLDER]]
//
// Prints its origin and serves until it is killed. It knows ann@example.com and bob@example.com, whose device tokens
// are dev_ann and dev_bob. Given a folder, it serves that as their drive, through an rclone that outlives it: see
// standins/drive/clean-up.
int main(int count, char** arguments) try {
    using namespace vendarilo;
    ignore_broken_pipes();

    const auto port = parse_integer<std::uint16_t>(count > 1 ? arguments[1] : "0");
    if (!port || count > 3) {
        log_line("usage: vendarilo-standin-service [PORT [DRIVE_FOLDER]]");
        return 2;
    }

    standin::Service service(*port);
    service.add_account("ann@example.com", "dev_ann");
    service.add_account("bob@example.com", "dev_bob");
    standin::add_rehearsal_routes(service, process_environment()["HOME"]);
    // A release older than any build, so that a check for updates finds the application up to date.
    service.route("GET", "/desktop/latest.json", [&service](auto&) {
        return standin::json_response(
            {{"version", "0.0.1"}, {"url", service.origin() + "/package"}, {"signature", ""}});
    });
    if (count > 2) standin::Drive(service, arguments[2]).put("Inbox/Read me.txt", "This is the stand-in drive.\n");
    fmt::print("{}\n", service.origin());
    std::fflush(stdout);

    while (service.clock().sleep_for(24h)) continue;
    return 0;
} catch (const std::exception& error) {
    vendarilo::log_line("vendarilo-standin-service: {}", error.what());
    return 1;
}
