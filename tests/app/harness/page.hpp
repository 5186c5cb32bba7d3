#pragma once

#include <future>
#include <source_location>

#include "tests/app/harness/devtools.hpp"

namespace vendarilo::test {

/// A web view of the real application, whatever it shows, driven through its DevTools port. Any thread may use it.
class Page {
public:
    Page(std::uint16_t port, PageChoice is_meant) : port_(port), is_meant_(std::move(is_meant)) {}

    /// The value of the script's last expression, which may use `await`. It fails when the script throws or the page
    /// goes away under it, and waits while a load is pending.
    Result<Json> evaluate(const std::string& script) const;

    /// Evaluates the script until its value is truthy, and gives that value.
    Json await(const std::string& script, std::source_location where = std::source_location::current()) const;

    /// Waits until a page of the service with that path has loaded, and from then on keeps its events.
    void await_path(const std::string& path, std::source_location where = std::source_location::current()) const;

    /// Leaves for an address, as a link on the page would. It does not wait.
    void follow(const std::string& address) const;

    /// Loads an address as the desktop side would, and waits until the page before has gone.
    Result<> load(const std::string& address) const;

    /// Waits for an element that is enabled, and clicks it.
    void click(const std::string& selector, std::source_location where = std::source_location::current()) const;

    /// Waits for a button, link or checkbox with that label that can be used, and clicks it. In a list, `row` is a
    /// piece of the row's text.
    void press(const std::string& label, const std::string& row = "",
               std::source_location where = std::source_location::current()) const;

    /// Presses, and waits until the page tells of the outcome.
    void press_for(const std::string& label, const std::string& outcome,
                   std::source_location where = std::source_location::current()) const;

    /// Waits for a field, and gives it a value.
    void fill(const std::string& selector, const std::string& value,
              std::source_location where = std::source_location::current()) const;

    /// What the person reads on the page.
    std::string text() const;
    void await_text(const std::string& piece, std::source_location where = std::source_location::current()) const;

    /// Calls a command: its answer, or the sentence with which it was rejected.
    Result<Json> invoke(const std::string& command, const Json& arguments = Json::object()) const;

    /// The same for a command that will wait for the test, such as one that opens a dialog.
    std::future<Result<Json>> begin(const std::string& command, const Json& arguments = Json::object()) const;

    /// The payloads of one event since `await_path`, oldest first.
    std::vector<Json> received(const std::string& event) const;

    /// Waits until one of those payloads is wanted, and gives it.
    Json await_event(
        const std::string& event, const std::function<bool(const Json&)>& is_wanted = [](const Json&) { return true; },
        std::source_location where = std::source_location::current()) const;

private:
    std::uint16_t port_;
    PageChoice is_meant_;
};

}  // namespace vendarilo::test
