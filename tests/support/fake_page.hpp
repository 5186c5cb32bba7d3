#pragma once

#include <map>
#include <vector>

#include "base/guarded.hpp"
#include "host/page_events.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {

/// A page that listens to everything.
class FakePage final : public PageEvents {
public:
    void send(std::string_view event, std::string payload) override {
        (*payloads_.lock())[std::string(event)].push_back(json(payload));
    }

    /// The payloads of one event so far, oldest first.
    std::vector<Json> received(const std::string& event) { return (*payloads_.lock())[event]; }

    void forget() { payloads_.lock()->clear(); }

private:
    Guarded<std::map<std::string, std::vector<Json>>> payloads_;
};

}  // namespace vendarilo::test
