/*
 * Turns starting at login on and off by writing or removing a property list in the user's
 * LaunchAgents folder. The file itself tells the state: `login_item_state` builds the text that
 * enabling would write now and compares it with what is there.
 */
#include "account/login_item.hpp"

#include "account/settings.hpp"
#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "host/folders.hpp"

namespace vendarilo {
namespace {

Result<Path> agent_file(const App& app) {
    const auto home = home_dir(app);
    if (!home) return fail("The home folder was not found.");
    return with_ending(*home / "Library" / "LaunchAgents" / bundle_identifier, ".plist");
}

std::string xml_text(std::string_view text) {
    // The ampersand goes first; replaced last, it would also change the ones that the other two
    // replacements bring in.
    return replace_all(replace_all(replace_all(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

std::string agent_text(const Path& executable) {
    return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>Label</key>
  <string>{}</string>
  <key>ProgramArguments</key>
  <array>
    <string>{}</string>
    <string>{}</string>
  </array>
  <key>RunAtLoad</key>
  <true/>
</dict>
</plist>
)",
                       bundle_identifier, xml_text(path_text(executable)), login_item_argument);
}

}  // namespace

Result<LoginItemState> login_item_state(const App& app) {
    const auto text = read_file(TRY(agent_file(app)));
    if (!text && text.error().missing()) return LoginItemState::Off;
    if (!text) return fail(text.error());
    // The whole text has to match, so a change to the template makes files written before it count
    // as `Elsewhere`.
    return *text == agent_text(TRY(app.launch.executable)) ? LoginItemState::On : LoginItemState::Elsewhere;
}

Result<bool> login_item_enabled(const App& app) { return TRY(login_item_state(app)) == LoginItemState::On; }

Result<> set_login_item_enabled(const App& app, bool enabled) {
    const auto file = TRY(agent_file(app));
    if (enabled) return write_atomic(file, agent_text(TRY(app.launch.executable)));

    const auto removed = remove_item(file);
    // A file already gone is the wanted result, so turning off twice succeeds.
    if (!removed && !removed.error().missing()) return fail(removed.error());
    return {};
}

void autostart_off(App& app) {
    // The choice is stored even when the file could not be removed.
    std::ignore = set_login_item_enabled(app, false);
    std::ignore = update_settings(app, [](Settings& settings) { settings.autostart = false; });
}

}  // namespace vendarilo
