// The percentage of one core that the application and its children use over a minute: signed in, with its drive
// mounted and its window hidden, and waiting for Live.

#include <unistd.h>

#include "base/files.hpp"
#include "bench/figure.hpp"
#include "standins/service/drive.hpp"
#include "tests/app/harness/real_computer.hpp"

namespace vendarilo::bench {
namespace {

/// The web view does some housekeeping after its first page.
constexpr Duration settling_time = 15s;
constexpr Duration measured_time = 60s;

struct Usage {
    double cpu_seconds = 0;

    /// Memory that several processes share is divided among them.
    double mib = 0;
};

/// Includes the children that have ended and were reaped.
double cpu_seconds(const Path& process) {
    const auto status = read_file(process / "stat").value_or("");
    if (status.empty()) return 0;

    // After the program's name come the fields from the third on; the 14th to the 17th are the times.
    const auto fields = split(std::string_view(status).substr(status.rfind(')') + 2), ' ');
    double ticks = 0;
    for (std::size_t field = 14; field <= 17; ++field) ticks += std::stod(std::string(fields.at(field - 3)));
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double proportional_mib(const Path& process) {
    constexpr std::string_view label = "Pss:";
    const auto memory = read_file(process / "smaps_rollup").value_or("");
    const auto place = memory.find(label);
    return place == std::string::npos ? 0 : std::stod(memory.substr(place + label.size())) / 1024;
}

void add_family(const test::Session& session, const std::string& process_id, Usage& usage) {
    usage.cpu_seconds += cpu_seconds("/proc/" + process_id);
    usage.mib += proportional_mib("/proc/" + process_id);
    const auto children = session.run("pgrep", {"--parent", process_id}).output;
    for (const auto child : split(children, '\n')) {
        if (!child.empty()) add_family(session, std::string(child), usage);
    }
}

Usage usage_of(const test::RealComputer& computer) {
    Usage usage;
    add_family(computer.session, std::to_string(computer.process_id()), usage);
    return usage;
}

double idle_percentage() {
    standin::Service service;
    test::RealComputer ann(service);
    const standin::Drive drive(service, ann.home() / "server");
    ann.allow_mounting();
    ann.sign_in();
    ann.start({"--autostart"});
    ann.page.await_path("/app");
    test::must(ann.page.invoke("mount", {{"location", ann.home() / "Vendarilo"}}));
    if (ann.display.shows("Vendarilo")) test::abandon("the window is not hidden");

    std::this_thread::sleep_for(settling_time);
    const auto before = usage_of(ann);
    std::this_thread::sleep_for(measured_time);
    const auto after = usage_of(ann);
    if (!ann.quit().succeeded()) test::abandon("the application did not last");

    fmt::print("idle-mib {:.0f}\n", after.mib);
    return 100 * (after.cpu_seconds - before.cpu_seconds) / std::chrono::duration<double>(measured_time).count();
}

}  // namespace
}  // namespace vendarilo::bench

int main() { return vendarilo::bench::report("idle-cpu", 1, vendarilo::bench::idle_percentage); }
