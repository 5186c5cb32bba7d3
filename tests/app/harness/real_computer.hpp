#pragma once

#include "standins/service/service.hpp"
#include "tests/app/harness/display.hpp"
#include "tests/app/harness/keyring.hpp"
#include "tests/app/harness/page.hpp"
#include "tests/app/harness/reserved_port.hpp"
#include "tests/app/harness/session.hpp"
#include "tests/drive/support/real_drive.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {

/// One person's computer with the real executable on it. A test may hold several on one service:
///
///     standin::Service service;
///     RealComputer ann(service);
///     ann.sign_in("ann@example.com", "dev_ann");
///     ann.start();
///     ann.page.await_path("/app");
///     must(ann.page.invoke("set_autostart", {{"on", true}}));
///
/// When a test fails, it prints the application's log and leaves a screenshot.
class RealComputer {
public:
    explicit RealComputer(standin::Service& service);
    ~RealComputer();

private:
    standin::Service& service_;
    ReservedPort devtools_port_;
    ReservedPort live_link_port_;
    Child* application_ = nullptr;

    /// Goes after the session, when no application is left that could mount again.
    std::optional<MountJanitor> janitor_;

public:
    Session session;
    Display display{session};
    Keyring keyring{session};

    /// The main window's web view, and the overlay's.
    Page page;
    Page overlay_page;

    /// What `start` runs, and with which development settings (see `Config`).
    Path executable;
    Json config;

    const Path& home() const { return session.home.path(); }
    std::uint16_t live_link_port() const { return live_link_port_.number(); }

    Path settings_file() const;

    /// Before `start`: makes the account on the service and stores its sign-in, with the drive left dismounted.
    void sign_in(const std::string& email = "ann@example.com", const std::string& token = "dev_ann");

    /// Until this is called, the drive program fails at once. See also `require_fuse`.
    void allow_mounting();

    /// Puts the sample set and its sample in the home folder, and gives the set.
    Path add_sample_set() const;

    /// Does not wait for anything: see `Page::await_path`.
    void start(std::vector<std::string> arguments = {});

    pid_t process_id() const { return application_->pid(); }

    /// Starts the stand-in Live as a program, and waits until the application is connected to it.
    void start_live_program(std::source_location where = std::source_location::current());

    /// Starts the executable once more, as opening it again or following a link does, and waits for that one to end.
    ExitStatus start_second(std::vector<std::string> arguments = {},
                            std::source_location where = std::source_location::current());

    /// Sends the application a signal and waits for its end.
    ExitStatus quit(std::source_location where = std::source_location::current());
    void crash();

    /// As `quit`, without waiting.
    void ask_to_quit();

    /// Waits for the application to end by itself.
    ExitStatus await_exit(std::source_location where = std::source_location::current());

    /// Its standard error so far.
    std::string log() const;

    /// The calls of a stand-in tool so far, each with tabs between its arguments.
    std::vector<std::string> tool_calls(const std::string& tool) const;
};

}  // namespace vendarilo::test
