/*
 * Sets up a computer for a test around the real executable, with its own home folder, display and
 * keyring and two reserved ports. The constructor only prepares: `config` and
 * `session.environment` may still be changed, until `start` writes the one to the scratch folder
 * and hands the other to the new process. `quit`, `ask_to_quit`, `crash` and `await_exit` act on
 * the process that `start` remembered, so they need a `start` before them.
 */
#include "tests/app/harness/real_computer.hpp"

#include <csignal>
#include <iostream>

#include <unistd.h>

#include "account/settings.hpp"
#include "base/files.hpp"
#include "base/json_file.hpp"
#include "tests/support/build_folders.hpp"
#include "tests/support/tool_calls.hpp"

namespace vendarilo::test {
namespace {

constexpr auto mounting_blocker = ".stand-ins/rclone.fails";

bool is_overlay(std::string_view address) { return address.ends_with("/overlay.html"); }

// Polls before it waits, so that a process that hangs fails the test at the caller's line instead
// of blocking it. By the time `wait` is reached, the process has already ended.
ExitStatus await_end(Child& process, std::source_location where) {
    if (!eventually([&] { return process.try_wait().has_value(); }, where)) {
        abandon("the application did not end", where);
    }
    return process.wait();
}

}  // namespace

// Both pages go through the same debugging port. Their conditions are each other's opposite, so an
// address ending in "/overlay.html" belongs to the overlay and any other to the main window.
RealComputer::RealComputer(standin::Service& service)
    : service_(service),
      page(devtools_port_.number(), std::not_fn(is_overlay)),
      overlay_page(devtools_port_.number(), is_overlay),
      executable(program_folder() / "vendarilo"),
      config{{"service_origin", service.origin()},
             {"drive_origin", service.origin()},
             {"downloads_origin", service.origin()},
             {"live_link_port", live_link_port()},
             {"tools_folder", (source_folder() / "standins/tools").string()}} {
    session.environment.insert({
        {"VENDARILO_DEV_CONFIG", session.scratch / "config.json"},
        {"QTWEBENGINE_REMOTE_DEBUGGING", std::to_string(devtools_port_.number())},
        {"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu"},
        {"QT_LOGGING_RULES", "qt.webenginecontext=false"},
        {"QT_QUICK_BACKEND", "software"},
        {"QT_XCB_GL_INTEGRATION", "none"},
    });

    // Chromium's sandbox refuses to run as root.
    if (::geteuid() == 0) session.environment["QTWEBENGINE_DISABLE_SANDBOX"] = "1";

    put_file(home() / mounting_blocker, "");
}

RealComputer::~RealComputer() {
    // An exception on its way out counts as a failure too, since the test framework has not
    // recorded it yet. The members still exist here, so the display can be captured and the log
    // read. The port number keeps the pictures of two computers in one test apart.
    if (!testing::Test::HasFailure() && std::uncaught_exceptions() == 0) return;
    const auto* const test = testing::UnitTest::GetInstance()->current_test_info();
    const auto picture =
        display.screenshot(fmt::format("failed-{}-{}", test ? test->name() : "run", devtools_port_.number()));
    std::cerr << "The screen: " << picture << "\nThe application's log:\n" << log();
}

Path RealComputer::settings_file() const {
    return home() / "Library/Application Support" / bundle_identifier / "settings.json";
}

void RealComputer::sign_in(const std::string& email, const std::string& token) {
    service_.add_account(email, token);
    keyring.store(email, token);
    must(write_json(settings_file(), Settings{.dismounted = true, .email = email, .device_id = "device-1"}));
}

void RealComputer::allow_mounting() {
    // The janitor is in place before the blocker goes, so no mount can come about without it.
    janitor_.emplace(home());
    must(remove_item(home() / mounting_blocker));
}

Path RealComputer::add_sample_set() const {
    // Existing files are not overwritten: a second call for the same home folder throws.
    std::filesystem::copy(source_folder() / "standins/samples", home(), std::filesystem::copy_options::recursive);
    return home() / "Night Drive.als";
}

void RealComputer::start(std::vector<std::string> arguments) {
    must(write_json(session.environment.at("VENDARILO_DEV_CONFIG"), config));
    application_ = &session.start(executable, std::move(arguments));
}

void RealComputer::start_live_program(std::source_location where) {
    session.start(program_folder() / "vendarilo-standin-live", {"--port", std::to_string(live_link_port())});
    page.await(R"((await __VENDARILO__.invoke("collab_live")).connected)", where);
}

ExitStatus RealComputer::start_second(std::vector<std::string> arguments, std::source_location where) {
    // `application_` stays as it is, so `quit` and the others still mean the first process.
    return await_end(session.start(executable, std::move(arguments)), where);
}

ExitStatus RealComputer::quit(std::source_location where) { return must(terminate(*application_, where), where); }

void RealComputer::ask_to_quit() { application_->send_signal(SIGTERM); }

void RealComputer::crash() { application_->end(); }

ExitStatus RealComputer::await_exit(std::source_location where) { return await_end(*application_, where); }

// Logs are kept by file name and appended to, so this also holds what `start_second` made the
// executable print.
std::string RealComputer::log() const { return session.log_of(executable.filename()); }

std::vector<std::string> RealComputer::tool_calls(const std::string& tool) const {
    return recorded_calls(home(), tool);
}

}  // namespace vendarilo::test
