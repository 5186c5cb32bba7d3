/*
 * Numbers and prints the steps of the tour, names pictures after the current step and reads the
 * newest version back from the service.
 */
#include "tests/tour/tour.hpp"

#include <iostream>

namespace vendarilo::test {

void Tour::step(std::string_view what) {
    if (HasFailure()) abandon("the tour cannot go on");
    std::cout << fmt::format("{:2}. {}\n", ++steps_, what) << std::flush;
}

void Tour::picture(const Person& person, std::string_view name) const {
    // Two frames are awaited, since the first callback runs before its frame is painted.
    person.page.await("await new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)))");
    const auto file = person.display.screenshot(fmt::format("tour-{:02}-{}", steps_, name));
    std::cout << fmt::format("      {}\n", path_text(file)) << std::flush;
}

std::string Tour::newest_version() const {
    const auto now = project();
    return must(parse_as<standin::ToySet>(now.set_of(must(now.head())))).outline();
}

}  // namespace vendarilo::test
