#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shell/shell.hpp"

// The main window. But for its creation, any thread may call these, and none waits.
namespace vendarilo {

// Pages of the service.
inline constexpr std::string_view setup_page_path = "/desktop/setup";
inline constexpr std::string_view home_page_path = "/app";
inline constexpr std::string_view settings_page_path = "/app/settings/desktop";

std::string shared_project_path(std::string_view project_id);

/// On the check page, which goes on to `path` once the service answers. The window is shown, when it is to be, before
/// the page is asked for, and `first_page_loaded` runs once that page has loaded or failed to.
Result<> create_main_window(Shell& shell, std::string_view path, bool visible, std::function<void()> first_page_loaded);

void show_main(Shell& shell);

/// Shows the window and sends it, by way of the check page, to a page of the service.
void open_page(Shell& shell, std::string_view path);
void open_setup(Shell& shell);
void open_settings(Shell& shell);

/// The same for the service's page that the window is on, or else the home page.
void open_app(Shell& shell);

/// Does nothing unless the address is http or https.
void open_in_browser(App& app, const std::string& address);

}  // namespace vendarilo
