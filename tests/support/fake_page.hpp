#pragma once

#include <functional>
#include <map>
#include <vector>

#include "base/guarded.hpp"
#include "base/scope_exit.hpp"
#include "host/page_events.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {

/// A page that listens to everything.
class FakePage final : public PageEvents {
public:
    void send(std::string_view event, std::string payload) override {
        auto value = json(payload);
        if (const auto listener = listener_.copy()) listener(event, value);
        (*payloads_.lock())[std::string(event)].push_back(std::move(value));
    }

    /// Until the handle goes, `listener` hears each event on the sending thread as it arrives, like a page that acts
    /// at once on what it hears.
    [[nodiscard]] auto listen(std::function<void(std::string_view event, const Json& payload)> listener) {
        listener_.exchange(std::move(listener));
        return ScopeExit([this] { listener_.exchange({}); });
    }

    /// The payloads of one event so far, oldest first.
    std::vector<Json> received(const std::string& event) { return (*payloads_.lock())[event]; }

    void forget() { payloads_.lock()->clear(); }

private:
    Guarded<std::map<std::string, std::vector<Json>>> payloads_;
    Guarded<std::function<void(std::string_view, const Json&)>> listener_;
};

}  // namespace vendarilo::test
