#pragma once

#include <QApplication>
#include <array>
#include <memory>

#include "base/guarded.hpp"
#include "host/event_loop.hpp"

namespace vendarilo {

/// Owns Qt's application object, so it is made before all else of Qt. SIGTERM, SIGINT and SIGHUP end it in order.
class QtEventLoop final : public EventLoop, private QObject {
public:
    /// Where the system has no event for it, a link arrives as an argument.
    explicit QtEventLoop(std::vector<std::string> arguments);

    void run(RunEvents events) override;
    void post(std::function<void()> work) override;
    void exit() override;

    /// For the rest of the platform, on the main thread.
    void reopen();
    void open_links(std::vector<std::string> links);

    /// Whoever owns a window or a web page gives it up here, after the exit steps and before Qt shuts down.
    void on_close(std::function<void()> release);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void close();

    std::string program_name_;
    int argument_count_ = 1;
    std::array<char*, 2> arguments_{program_name_.data(), nullptr};
    std::unique_ptr<QApplication> application_;

    /// Posted work is queued on this object, and dropped with it.
    Guarded<std::unique_ptr<QObject>> receiver_;

    RunEvents events_;
    bool ready_ = false;
    std::vector<std::string> launch_links_;
    std::vector<std::function<void()>> releases_;
};

}  // namespace vendarilo
