/*
 * Passes the page's calls to the router and brings answers and events back through the event loop.
 * Subscriptions belong to the document last named by `document_started`, while an answer goes to
 * the document that made the call, even if another has replaced it since.
 */
#include "shell/page_channel.hpp"

#include "manifest/permissions.hpp"
#include "shell/permissions.hpp"

namespace vendarilo {

PageChannel::PageChannel(EventLoop& loop, MainWindow& window, std::string service_origin)
    : loop_(loop), window_(window), service_origin_(std::move(service_origin)) {}

void PageChannel::document_started(const std::string& document, Router& router) {
    document_ = document;
    subscriptions_.clear();
    router.keep_only(document);
}

void PageChannel::receive(const PageCall& call, Router& router) {
    // The document and number are copied because the router may reply from another thread, after
    // `call` has gone.
    const auto answer = [this, document = call.document, number = call.number](const Answer& outcome) {
        reply(document, number, outcome);
    };
    if (!page_may_call(call.command, call.address, service_origin_)) {
        answer(fail("Command {} not allowed by ACL", call.command));
    } else if (call.command == manifest::listen_command || call.command == manifest::unlisten_command) {
        answer(change_subscriptions(call));
    } else {
        router.handle(call.command, call.arguments, answer, call.document);
    }
}

void PageChannel::send(std::string_view event, std::string payload) {
    // Other threads only post here. `document_` and `subscriptions_` are read when the loop gets
    // to it, which is why they need no lock.
    loop_.post([this, event = std::string(event), payload = std::move(payload)] {
        for (const auto& [handler, wanted] : subscriptions_) {
            if (wanted != event) continue;
            // The payload is inserted as it is, so it must already be JSON text.
            window_.deliver(document_, fmt::format(R"({{"handler":{},"payload":{}}})", handler, payload));
        }
    });
}

Answer PageChannel::change_subscriptions(const PageCall& call) {
    const auto reader = TRY(ArgumentReader::parse(call.command, call.arguments));
    const auto [event, handler] = TRY(reader.read_all(text_argument("event"), Argument<int>{"handler"}));

    // A document that has been replaced must not touch what its successor listens for.
    if (call.document != document_) return json_text(nullptr);

    // Erased for a listen too, since `emplace` leaves an existing key alone: handler 7 would
    // otherwise keep its former event.
    subscriptions_.erase(handler);
    if (call.command == manifest::listen_command) subscriptions_.emplace(handler, event);
    return json_text(nullptr);
}

void PageChannel::reply(const std::string& document, int number, const Answer& answer) {
    auto message = answer ? fmt::format(R"({{"call":{},"value":{}}})", number, *answer)
                          : fmt::format(R"({{"call":{},"error":{}}})", number, json_text(answer.error()));

    // Through the same queue as events, so that a command's progress reaches the page before its answer.
    loop_.post([this, document, number, message = std::move(message)] { window_.answer(document, number, message); });
}

}  // namespace vendarilo
