#pragma once

#include "shell/shell.hpp"
#include "tests/shell/fake_main_window.hpp"
#include "tests/shell/fake_tray_icon.hpp"
#include "tests/support/computer.hpp"
#include "tests/support/fake_event_loop.hpp"
#include "tests/support/fake_overlay_window.hpp"

namespace vendarilo::test {

class FakeInstance final : public Instance {
public:
    Result<Claim> outcome = Claim::Granted;

    Result<Claim> claim(const Path& /*data_folder*/, Clock& /*clock*/) override { return outcome; }
    Result<> listen() override { return {}; }
};

/// A computer with the whole shell on it, over a fake window system. The test's thread is the main thread. The
/// application's events go to `page`, as on any test computer. Its drive program fails unless a test gives it one.
class ShellComputer : public Computer {
public:
    /// The origin is given here because the channel keeps the one that it was made with.
    explicit ShellComputer(const std::optional<std::string>& service_origin = {});
    ~ShellComputer() { stop(); }

    FakeEventLoop loop;
    FakeInstance instance;
    FakeMainWindow window;
    FakeOverlayWindow overlay_window;
    FakeTrayIcon tray;
    Platform platform{
        .loop = loop,
        .instance = instance,
        .main_window = window,
        .window_frame = window_frame,
        .overlay_window = overlay_window,
        .dialogs = dialogs,
        .tray_icon = tray,
        .keychain = keychain,
        .workspace = desktop,
        .input = desktop,
        .accessibility = desktop,
    };
    PageChannel channel;
    Shell shell{app, platform, channel};

    /// Runs the shell's setup, with its services.
    void start();

    /// Calls a command as the service's page does, and runs the event loop until the answer has come. It needs no
    /// `start`.
    Result<Json> invoke(const std::string& command, const Json& arguments = Json::object());

    /// The page that the window will go on to, if it is on the check page.
    std::string next_page();

private:
    int calls_ = 0;
};

}  // namespace vendarilo::test
