#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vendarilo {

/// What the system tells the application as a whole. Each is called on the main thread.
struct RunEvents {
    /// Once, before any other, with the links that the application was opened with.
    std::function<void(const std::vector<std::string>& links)> ready;

    /// The Dock icon was clicked, or the application was started a second time.
    std::function<void()> reopened;

    std::function<void(const std::vector<std::string>& links)> links_opened;

    /// Once, whoever asked for the end: `exit`, the application menu, or a signal.
    std::function<void()> exiting;
};

/// The main thread, on which all work on windows and the tray is done.
class EventLoop {
public:
    virtual ~EventLoop() = default;

    /// Takes over the calling thread. When it returns, the windows are gone and the web view has stored its data.
    virtual void run(RunEvents events) = 0;

    /// Queues work for the main thread, in order. Any thread may call it; after the exit, the work is dropped.
    virtual void post(std::function<void()> work) = 0;

    /// Any thread may call it, and it does not wait.
    virtual void exit() = 0;
};

}  // namespace vendarilo
