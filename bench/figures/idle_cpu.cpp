// The percentage of one core that the application and its children use over a minute: signed in, with its drive
// mounted and its window hidden, and waiting for Live. First before the window was ever shown, as after a start by the
// login item; then once it was shown and closed, beside a bare web view that was shown and closed as well, over the
// same minute. A web view that has once been shown goes on with some work of its own when hidden.

#include <unistd.h>

#include "base/files.hpp"
#include "bench/figure.hpp"
#include "host/window_frame.hpp"
#include "standins/service/drive.hpp"
#include "tests/app/harness/real_computer.hpp"
#include "tests/support/build_folders.hpp"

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

/// A process with its children, on a desktop of its own.
struct Watched {
    const test::RealComputer& computer;
    pid_t process;

    Usage usage() const {
        Usage usage;
        add_family(computer.session, std::to_string(process), usage);
        return usage;
    }
};

/// The percentage of a core that each used over the same time, once they have settled.
std::vector<double> idle_percentages(const std::vector<Watched>& watched) {
    std::this_thread::sleep_for(settling_time);
    std::vector<Usage> before;
    for (const auto& one : watched) before.push_back(one.usage());
    std::this_thread::sleep_for(measured_time);
    std::vector<double> percentages;
    for (std::size_t at = 0; at < watched.size(); ++at) {
        const auto used = watched[at].usage().cpu_seconds - before[at].cpu_seconds;
        percentages.push_back(100 * used / std::chrono::duration<double>(measured_time).count());
    }
    return percentages;
}

/// As a person does who looks at the window and closes it.
void show_and_close(const test::RealComputer& computer, const std::string& title) {
    if (!test::eventually([&] { return computer.display.shows(title); })) test::abandon(title + " was not shown");
    computer.display.close(title);
    if (!test::eventually([&] { return !computer.display.shows(title); })) test::abandon(title + " did not hide");
}

std::vector<Row> idle_rows() {
    standin::Service service;
    test::RealComputer ann(service);
    const standin::Drive drive(service, ann.home() / "server");
    ann.allow_mounting();
    ann.sign_in();
    ann.start({"--autostart"});
    ann.page.await_path("/app");
    test::must(ann.page.invoke("mount", {{"location", ann.home() / "Vendarilo"}}));
    if (ann.display.shows("Vendarilo")) test::abandon("the window is not hidden");
    const Watched application{ann, ann.process_id()};
    const auto never_shown = idle_percentages({application}).front();
    fmt::print("idle-mib {:.0f}\n", application.usage().mib);

    // Opening the application again shows its window.
    if (!ann.start_second().succeeded()) test::abandon("the second start failed");
    show_and_close(ann, "Vendarilo");

    test::RealComputer bare(service);
    const auto& view =
        bare.session.start(test::program_folder() / "bench-bare-web-view",
                           {"--hide-on-close", service.origin() + "/app", std::to_string(main_window_size.width),
                            std::to_string(main_window_size.height)});
    show_and_close(bare, "Bare web view");
    const auto shown = idle_percentages({application, {bare, view.pid()}});
    if (!ann.quit().succeeded()) test::abandon("the application did not last");

    return {{"idle-cpu", never_shown, 1},
            {"idle-cpu-shown", shown.at(0), 1},
            {"idle-cpu-shown-bare", shown.at(1), std::nullopt}};
}

}  // namespace
}  // namespace vendarilo::bench

int main() { return vendarilo::bench::report(vendarilo::bench::idle_rows); }
