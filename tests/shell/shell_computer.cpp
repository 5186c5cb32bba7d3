/*
 * Puts the shell together for tests and plays the part of the page that calls it. `invoke` sends a
 * message into the channel as a page would and runs the event loop until the window has been given
 * the answer. `start` stands in for a real start including the first loaded page, and `next_page`
 * reads the target out of the check page's address.
 */
#include "tests/shell/shell_computer.hpp"

#include "base/url.hpp"
#include "shell/commands.hpp"
#include "shell/lifecycle.hpp"

namespace vendarilo::test {

// The channel is built before this body runs, so it is given the origin directly. The body then
// writes the same origin into the configuration, since `invoke` and `next_page` take it from there
// and the two have to agree.
ShellComputer::ShellComputer(const std::optional<std::string>& service_origin)
    : channel(loop, window, service_origin.value_or(app.config.service_origin)) {
    if (service_origin) app.config.service_origin = *service_origin;
    set_tool_fails("rclone", true);
    add_all_commands(shell);
}

void ShellComputer::start() {
    must(setup(shell, loop.launch_links, [](const Result<>& started) { must(started); }));
    // No real page loads here, and the services wait for this report before they start.
    window.handlers.loaded();
    loop.run_pending();
}

Result<Json> ShellComputer::invoke(const std::string& command, const Json& arguments) {
    // A new name for each call, so that an answer is found by its own caller and never mistaken
    // for an earlier one.
    const auto document = fmt::format("caller-{}", ++calls_);
    channel.receive({document, app.config.service_origin + "/app", 1, command, json_text(arguments)}, shell.router);
    if (!loop.run_until([&] { return window.delivered.contains(document); })) abandon(command + " did not answer");

    const auto& answer = window.delivered[document].front();
    if (const auto sentence = text_of(member(answer, "error"))) return fail(*sentence);
    return answer.at("value");
}

std::string ShellComputer::next_page() {
    loop.run_pending();
    // The service's origin is part of the expected beginning. What follows `next=` is decoded
    // whole, including any parameter after it, such as `&stay=1`.
    const auto check_page =
        fmt::format("vendarilo-app://localhost/offline.html?portal={}&next=", encode_query(app.config.service_origin));
    if (!window.shown.starts_with(check_page)) return "(not on the check page)";
    return percent_decode(window.shown.substr(check_page.size()));
}

}  // namespace vendarilo::test
