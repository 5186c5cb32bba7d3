/*
 * Stands in for the overlay window by noting the names of operations in order and keeping their
 * latest effect as state. They go through `record`, except `scale_factor`, which only reads.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/guarded.hpp"
#include "host/overlay_window.hpp"

namespace vendarilo::test {

class FakeOverlayWindow final : public OverlayWindow {
public:
    struct State {
        bool refuses_to_open = false;
        double scale = 1;

        bool shown = false;
        std::array<int, 4> frame{};

        /// The names of the operations so far.
        std::vector<std::string> calls;
        std::string last_script;
    };

    Guarded<State> state;

    Result<> open() override {
        // A refused opening is still among the calls.
        if (record("open")->refuses_to_open) return fail("no display");
        return {};
    }

    void set_frame(int x, int y, int width, int height) override { record("set_frame")->frame = {x, y, width, height}; }
    void order_front() override { record("order_front")->shown = true; }
    void order_out() override { record("order_out")->shown = false; }
    double scale_factor() const override { return state.lock()->scale; }
    void evaluate(std::string script) override { record("evaluate")->last_script = std::move(script); }

    /// The operations since this was last asked.
    std::vector<std::string> take_calls() { return std::exchange(state.lock()->calls, {}); }

private:
    // Returns the state still locked, so that the caller's change falls under the same lock as the
    // noted name; the lock goes at the end of the caller's full expression.
    Locked<State> record(std::string call) {
        auto now = state.lock();
        now->calls.push_back(std::move(call));
        return now;
    }
};

}  // namespace vendarilo::test
