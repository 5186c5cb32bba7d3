#pragma once

#include <map>
#include <string>

#include "host/event_loop.hpp"
#include "host/main_window.hpp"
#include "host/page_events.hpp"
#include "shell/router.hpp"

namespace vendarilo {

/// The talk with the page in the main window: its calls come in, and answers and events go out, each addressed to the
/// one document that asked for it. `send` is for any thread, the rest for the main thread.
class PageChannel final : public PageEvents {
public:
    PageChannel(EventLoop& loop, MainWindow& window, std::string service_origin);

    /// Ends the subscriptions of the document before, and drops its calls that wait for a turn.
    void document_started(const std::string& document, Router& router);

    /// Answers the call, through the router if the permission table allows it.
    void receive(const PageCall& call, Router& router);

    void send(std::string_view event, std::string payload) override;

private:
    Answer change_subscriptions(const PageCall& call);
    void reply(const std::string& document, int number, const Answer& answer);

    EventLoop& loop_;
    MainWindow& window_;
    std::string service_origin_;

    std::string document_;

    /// The event that each of the document's handlers listens for.
    std::map<int, std::string> subscriptions_;
};

}  // namespace vendarilo
