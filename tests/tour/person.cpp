/*
 * Walks one person through the pages and their Live, and ends each walk between pages by waiting
 * for a sign of the new page.
 */
#include "tests/tour/person.hpp"

namespace vendarilo::test {

void Person::go_to_settings() const {
    page.press("Settings");
    page.await_text("signed in");
}

void Person::go_to_project(const std::string& project_name) const {
    page.press("Home");
    page.await_path("/app");
    page.press(project_name);
    // `json_text` quotes the name for the script, and `?.` keeps the wait going while the page has
    // no such element.
    page.await(fmt::format(R"(document.getElementById("name")?.innerText === {})", json_text(project_name)));
}

void Person::record(std::string_view track, std::string notes) {
    live.edit_track(track, std::move(notes));
    must(live.save());
}

void Person::await_in_live(const std::string& tracks, std::source_location where) const {
    if (eventually([&] { return live.set().outline() == tracks; })) return;
    abandon(fmt::format("{}'s Live has \"{}\" instead of \"{}\"", name, live.set().outline(), tracks), where);
}

}  // namespace vendarilo::test
