#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "host/overlay_window.hpp"
#include "platform/native.hpp"
#include "platform/qt/event_loop.hpp"

namespace vendarilo {

/// Its page has a profile of its own, which stores nothing, and no bridge: it can call no command.
class QtOverlayWindow final : public OverlayWindow {
public:
    QtOverlayWindow(QtEventLoop& loop, OverlayWindowHooks hooks);
    ~QtOverlayWindow() override;

    Result<> open() override;
    void set_frame(int x, int y, int width, int height) override;
    void order_front() override;
    void order_out() override;
    double scale_factor() const override { return scale_factor_; }
    void evaluate(std::string script) override;

private:
    struct Parts;

    /// Posts the action to the main thread, where it is dropped if there is no window.
    void on_main(std::function<void(Parts&)> action);

    QtEventLoop& loop_;
    OverlayWindowHooks hooks_;

    /// The main thread's.
    std::unique_ptr<Parts> parts_;

    /// As the main thread last saw it.
    std::atomic<double> scale_factor_ = 1;
};

}  // namespace vendarilo
