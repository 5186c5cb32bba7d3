#include "bench/window/start_up.hpp"

#include "base/atomic_file.hpp"
#include "base/json_file.hpp"
#include "base/url.hpp"
#include "bench/window/window_watch.hpp"
#include "host/window_frame.hpp"
#include "shell/assets.hpp"
#include "tests/app/harness/real_computer.hpp"
#include "tests/support/build_folders.hpp"

namespace vendarilo::bench {
namespace {

/// Long enough for the page to have loaded all that it asks for, and longer than a caret's blink.
constexpr Duration settling_time = 2s;

/// Each round is short, and a busy moment of the machine can double one.
constexpr int rounds = 21;

/// A focused field's blinking caret changes a few pixels of a page that has loaded, and nothing else may.
bool looks_alike(const Picture& one, const Picture& other) {
    return one.pixels_unlike(other) <= one.pixels.size() / 1000;
}

enum class Program {
    Application,

    /// Does what the application has to before the setup page: it goes through the same check page, and keeps its
    /// cookies on the disk.
    CheckingWebView,

    /// Loads the setup page at once, and keeps nothing.
    BareWebView,
};

/// The check page as the application serves it, written where the checking web view can read it.
Path written_check_page(const Path& folder) {
    const auto page = serve_asset("/offline.html");
    if (!page) test::abandon("the check page is not embedded");
    const auto file = folder / "offline.html";
    test::must(write_atomic(file, page->body));
    return file;
}

/// What the web view is asked to start with.
std::vector<std::string> bare_view_arguments(const standin::Service& service, Program program, const Path& home) {
    const auto setup_page = service.origin() + "/desktop/setup";
    std::vector<std::string> arguments;
    if (program == Program::CheckingWebView) {
        const auto query =
            fmt::format("portal={}&next={}", encode_query(service.origin()), encode_query("/desktop/setup"));
        arguments = {"--check-page", written_check_page(home), "--stored-profile", home / "profile",
                     asset_address("/offline.html") + "?" + query};
    } else {
        arguments = {setup_page};
    }
    arguments.push_back(std::to_string(main_window_size.width));
    arguments.push_back(std::to_string(main_window_size.height));
    return arguments;
}

/// One start of a program, signed out, on a desktop of its own, watched from before its launch.
class FreshStart {
public:
    FreshStart(standin::Service& service, Program program) : computer_(service) {
        // The web engine's debugging server would cost both sides time at start, and neither needs it here.
        computer_.session.environment.erase("QTWEBENGINE_REMOTE_DEBUGGING");
        watch_.emplace(computer_.session.environment.at("DISPLAY"));
        test::must(write_json(computer_.session.environment.at("VENDARILO_DEV_CONFIG"), computer_.config));

        const auto arguments = bare_view_arguments(service, program, computer_.home());
        launched_ = std::chrono::steady_clock::now();
        auto& started = program == Program::Application
                            ? computer_.session.start(computer_.executable)
                            : computer_.session.start(test::program_folder() / "bench-bare-web-view", arguments);
        process_ = started.pid();
    }

    Frame next_frame() {
        auto frame = watch_->next_frame(process_, test::patience);
        if (!frame) test::abandon("the window showed nothing new");
        return *std::move(frame);
    }

    double seconds_until(const Frame& frame) const {
        return std::chrono::duration<double>(frame.drawn - launched_).count();
    }

    /// What the window shows once it has stopped changing.
    Picture settled_picture() {
        auto settled = next_frame();
        const auto time_left = [&] { return settling_time - (std::chrono::steady_clock::now() - settled.drawn); };
        while (auto later = watch_->next_frame(process_, time_left())) {
            if (!looks_alike(later->picture, settled.picture)) settled = *std::move(later);
        }
        return std::move(settled.picture);
    }

private:
    test::RealComputer computer_;
    std::optional<WindowWatch> watch_;
    Instant launched_;
    pid_t process_ = 0;
};

double seconds_to_first_pixels(standin::Service& service, Program program) {
    FreshStart start(service, program);
    return start.seconds_until(start.next_frame());
}

double seconds_to_picture(standin::Service& service, Program program, const Picture& wanted) {
    FreshStart start(service, program);
    auto frame = start.next_frame();
    while (!looks_alike(frame.picture, wanted)) frame = start.next_frame();
    return start.seconds_until(frame);
}

}  // namespace

StartRatios start_up_ratios(StartMoment moment) {
    standin::Service service;

    // Unmeasured, so that no side's first round pays for reading the libraries from the disk. The others' pages have
    // to look as the bare view's does, or the rounds would wait for a picture that never comes.
    const auto setup_page = FreshStart(service, Program::BareWebView).settled_picture();
    for (const auto program : {Program::Application, Program::CheckingWebView}) {
        if (!looks_alike(FreshStart(service, program).settled_picture(), setup_page)) {
            test::abandon("a setup page does not look like the bare web view's");
        }
    }

    const auto seconds = [&](Program program) -> std::function<double()> {
        return [&service, &setup_page, moment, program] {
            return moment == StartMoment::FirstPixels ? seconds_to_first_pixels(service, program)
                                                      : seconds_to_picture(service, program, setup_page);
        };
    };
    const auto ratios = time_ratios({.ours = seconds(Program::Application),
                                     .theirs = {seconds(Program::CheckingWebView), seconds(Program::BareWebView)},
                                     .rounds = rounds});
    return {.checking = ratios.at(0), .bare = ratios.at(1)};
}

std::vector<Row> start_up_rows(std::string_view name, StartMoment moment) {
    const auto ratios = start_up_ratios(moment);
    return {{std::string(name), ratios.checking, 1.1}, {fmt::format("{}-bare", name), ratios.bare, std::nullopt}};
}

}  // namespace vendarilo::bench
