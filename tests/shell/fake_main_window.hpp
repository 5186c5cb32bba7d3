#pragma once

#include <map>
#include <stdexcept>
#include <vector>

#include "host/main_window.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {

class FakeMainWindow final : public MainWindow {
public:
    bool refuses_creation = false;
    bool throws_on_creation = false;

    Handlers handlers;
    bool visible = false;
    std::string shown;

    /// A window that is loading before it is shown draws nothing until its page has something to show.
    bool loaded_while_hidden = false;

    /// The messages for each document, oldest first.
    std::map<std::string, std::vector<Json>> delivered;

    Result<> create(const Options& /*options*/, Handlers given) override {
        if (refuses_creation) return fail("no window");
        if (throws_on_creation) throw std::runtime_error("a window that broke");
        handlers = std::move(given);
        return {};
    }

    void bring_to_front() override { visible = true; }
    void hide() override { visible = false; }
    void load(const std::string& address) override {
        shown = address;
        loaded_while_hidden |= !visible;
    }
    std::string address() const override { return shown; }

    void deliver(const std::string& document, const std::string& message) override {
        delivered[document].push_back(json(message));
    }
    void answer(const std::string& document, int /*number*/, const std::string& message) override {
        deliver(document, message);
    }
};

}  // namespace vendarilo::test
