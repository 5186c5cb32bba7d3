/*
 * Keeps one locked state behind three platform interfaces, so that a test and the application's
 * threads can use it at once. A test sets the fields that the overrides answer from, and reads
 * back what they record, such as posted keys and counts of prompts.
 */
#pragma once

#include <functional>

#include "base/guarded.hpp"
#include "host/desktop.hpp"

namespace vendarilo::test {

/// The other applications, the keyboard and the mouse, as plain state that a test sets and reads.
class FakeDesktop final : public Workspace, public Input, public Accessibility {
public:
    struct State {
        std::optional<RunningApplication> front;

        /// Those that `activate` can bring to the front.
        std::vector<RunningApplication> running;
        std::vector<ListedWindow> windows;

        bool may_post_events = true;
        int post_access_requests = 0;
        std::vector<KeyEvent> posted;

        /// Called for each posted event, outside the lock.
        std::function<void(const KeyEvent&)> on_key;

        std::uint64_t modifiers = 0;
        std::optional<MouseButton> button_down;
        std::optional<ScreenPoint> mouse;

        bool trusted = true;
        int trust_prompts = 0;
        AxHandle application;
    };

    Guarded<State> state;

    std::optional<RunningApplication> frontmost_application() override { return state.lock()->front; }
    std::vector<ListedWindow> windows_on_screen() override { return state.lock()->windows; }

    void activate(std::string_view identifier) override {
        const auto now = state.lock();
        // An identifier that is not running leaves the front as it was; of duplicates, the last
        // wins.
        for (const auto& candidate : now->running) {
            if (candidate.bundle_identifier == identifier) now->front = candidate;
        }
    }

    bool may_post_events() override { return state.lock()->may_post_events; }
    void request_post_access() override { ++state.lock()->post_access_requests; }
    std::uint64_t held_modifiers() override { return state.lock()->modifiers; }
    // With no button held the optional is empty and equals no button, so the answer is false.
    bool is_button_down(MouseButton button) override { return state.lock()->button_down == button; }
    std::optional<ScreenPoint> mouse_location() override { return state.lock()->mouse; }

    bool post_key(const KeyEvent& event) override {
        state.lock()->posted.push_back(event);
        // The function is copied and the lock released before the call, so it may lock `state`
        // itself, and it finds the event already in `posted`.
        if (const auto on_key = state.lock()->on_key) on_key(event);
        return true;
    }

    bool is_trusted() override { return state.lock()->trusted; }
    void prompt_for_trust() override { ++state.lock()->trust_prompts; }

    // Every process gets the same handle, whatever `trusted` says.
    AxHandle application(std::int32_t /*process_id*/, double /*timeout_seconds*/) override {
        return state.lock()->application;
    }
};

}  // namespace vendarilo::test
