#pragma once

#include <string>
#include <string_view>

namespace vendarilo {

/// The way from the desktop side to the page.
class PageEvents {
public:
    virtual ~PageEvents() = default;

    /// Hands a JSON text to whoever listens for the event. Any thread may call it; it neither waits nor fails.
    virtual void send(std::string_view event, std::string payload) = 0;
};

}  // namespace vendarilo
