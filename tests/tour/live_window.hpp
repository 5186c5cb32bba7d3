#pragma once

#include "tests/tour/person.hpp"

namespace vendarilo::test {

/// Gives a person's stand-in Live a window on their screen: a sketch of what it tells Accessibility, for the overlay to
/// lie over. A control's name means the first of that name.
class LiveWindow {
public:
    LiveWindow(Person& person, int width, int height);

    /// Moves this person's mouse.
    void point_at(const std::string& control) const;

    /// Waits until this person's overlay draws the pointer of somebody else there.
    void await_pointer(const std::string& name, const std::string& control) const;

private:
    standin::Frame frame_of(const std::string& control) const;

    Person& person_;
    standin::UiElement window_;
};

}  // namespace vendarilo::test
