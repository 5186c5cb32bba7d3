#pragma once

#include <functional>
#include <string>

#include "base/path.hpp"
#include "base/result.hpp"

namespace vendarilo {

/// A command that the top document of the web view sent. The page chooses only the last three members.
struct PageCall {
    /// Names one load of one page, and is never used again.
    std::string document;

    /// Where that document was loaded from; empty when it has no origin. This is not the web view's address, which
    /// already names the next page while a load is pending.
    std::string address;

    int number = 0;
    std::string command;

    /// Meant to be a JSON text.
    std::string arguments;
};

/// The one window that shows the service's pages. For the main thread only; before `create`, nothing has an effect.
/// It is made hidden and empty, so that it can be fitted to the screen before anyone sees it, and shown before its
/// first page is asked for: a window that is already loading draws nothing until the page has something to show.
class MainWindow {
public:
    struct Options {
        /// Where the web view keeps its cookies and storage, and its cache.
        Path data_folder;
        Path cache_folder;
    };

    struct Handlers {
        /// Asked before each load of the top document, redirects included.
        std::function<bool(const std::string& address)> may_load;

        /// No second window ever opens.
        std::function<void(const std::string& address)> new_window_requested;

        /// The window is never closed.
        std::function<void()> close_requested;

        /// The top document did not come from its server: the server could not be reached, or closed the connection
        /// before a whole answer. A load that gave way to another has not failed.
        std::function<void(const std::string& address)> failed;

        /// The server sent the top document, an error page of its own included.
        std::function<void(const std::string& address)> answered;

        /// A new top document has taken the place of the one before. It comes before any of its calls.
        std::function<void(const std::string& document)> document_started;

        std::function<void(const PageCall& call)> called;

        /// The top document has loaded, or failed to, or given way to another.
        std::function<void()> loaded;
    };

    virtual ~MainWindow() = default;

    virtual Result<> create(const Options& options, Handlers handlers) = 0;

    /// Un-minimises, shows and focuses it.
    virtual void bring_to_front() = 0;
    virtual void hide() = 0;

    virtual void load(const std::string& address) = 0;
    virtual std::string address() const = 0;

    /// Hands a JSON text to the page, if that document is still the one shown: an event, or the answer to its call of
    /// that number.
    virtual void deliver(const std::string& document, const std::string& message) = 0;
    virtual void answer(const std::string& document, int number, const std::string& message) = 0;
};

}  // namespace vendarilo
