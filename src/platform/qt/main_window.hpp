/*
 * Holds the main web window, whose page, view and profile are made together by `create` and
 * destroyed together when the event loop closes. Outside that span the other calls do nothing and
 * `address` is empty.
 */
#pragma once

#include <QWidget>
#include <memory>

#include "host/main_window.hpp"
#include "platform/qt/event_loop.hpp"

namespace vendarilo {

class QtMainWindow final : public MainWindow {
public:
    // The loop is given a callback that captures `this`, so the window must still exist when the
    // loop closes.
    explicit QtMainWindow(QtEventLoop& loop);
    ~QtMainWindow() override;

    Result<> create(const Options& options, Handlers handlers) override;
    void bring_to_front() override;
    void hide() override;
    void load(const std::string& address) override;
    std::string address() const override;
    void deliver(const std::string& document, const std::string& message) override;
    void answer(const std::string& document, int number, const std::string& message) override;

    /// Null before `create` and after the event loop has closed.
    QWidget* widget() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace vendarilo
