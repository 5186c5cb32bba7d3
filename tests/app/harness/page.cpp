/*
 * Drives a page by sending it scripts through ask_devtools. evaluate runs a script once, and await
 * repeats one until its value is truthy; the waits for paths, controls, fields and text are all
 * built on await. Text from a test enters a script through json_text, which makes it a quoted
 * literal. Events are recorded inside the page, in window.heard, so await_path has to run on a
 * newly loaded page before received or await_event can read them.
 */
#include "tests/app/harness/page.hpp"

#include <algorithm>

#include "tests/support/expect.hpp"

namespace vendarilo::test {
namespace {

// The check for window.heard keeps a repeated run from listening twice. A newly loaded document
// has no such object, so its record starts empty.
constexpr auto keep_events = R"(
    if (!window.heard) {
        window.heard = {};
        for (const name of ["progress", "error", "status", "live", "live-session"]) {
            const payloads = (heard[`collab://${name}`] = []);
            await __VENDARILO__.listen(`collab://${name}`, (payload) => payloads.push(payload));
        }
    })";

/// On a loaded machine the check page may run out of time, and a person would press its button.
constexpr auto retry_if_offered =
    R"(if (location.pathname === "/offline.html") document.getElementById("retry")?.click();)";

}  // namespace

Result<Json> Page::evaluate(const std::string& script) const {
    // replMode permits await at the top level and lets a repeated script declare the same const
    // again. returnByValue brings the value itself as JSON instead of a reference to it.
    const auto outcome =
        TRY(ask_devtools(port_, is_meant_, "Runtime.evaluate",
                         {{"expression", script}, {"replMode", true}, {"returnByValue", true}, {"userGesture", true}}));
    // A script that throws still gets a regular protocol answer, so ask_devtools does not report
    // it as a failure.
    if (outcome.contains("exceptionDetails")) {
        return fail("the script threw " + json_text(member(outcome["exceptionDetails"], "exception")));
    }
    return member(member(outcome, "result"), "value");
}

Json Page::await(const std::string& script, std::source_location where) const {
    Result<Json> last;
    const auto holds = [&] {
        last = evaluate(script);
        // A failed evaluation counts as "not yet", which carries the wait across a page load. An
        // empty array or object does count as truthy. The script may run many times, so it must
        // bear repetition.
        return last && !last->is_null() && *last != false && *last != 0 && *last != "";
    };
    if (!eventually(holds, where)) {
        abandon(fmt::format("on {}, this stayed {}: {}", json_text(evaluate("location.href").value_or(nullptr)),
                            last ? json_text(*last) : last.error(), script),
                where);
    }
    return *last;
}

// On the right path the script awaits its listeners before it gives true, so events are being kept
// when this returns.
void Page::await_path(const std::string& path, std::source_location where) const {
    await(fmt::format(
              R"({} if (location.pathname === {} && document.readyState === "complete") {{ {} true; }} else false;)",
              retry_if_offered, json_text(path), keep_events),
          where);
}

void Page::follow(const std::string& address) const {
    // The page may be gone before it can answer.
    std::ignore = evaluate(fmt::format("location.assign({})", json_text(address)));
}

Result<> Page::load(const std::string& address) const {
    TRY(ask_devtools(port_, is_meant_, "Page.navigate", {{"url", address}}));
    return {};
}

void Page::click(const std::string& selector, std::source_location where) const {
    const auto element = fmt::format("document.querySelector({})", json_text(selector));
    await(fmt::format(R"(document.readyState === "complete" && {0} && !{0}.disabled)", element), where);
    // Sent outside the await, so that it happens only once. Its result is ignored because the
    // click may take the page away.
    std::ignore = evaluate(element + ".click()");
}

void Page::press(const std::string& label, const std::string& row, std::source_location where) const {
    // Finding and clicking happen in one script, so the page cannot change in between, and the
    // value turns true only with the click, which ends the wait. offsetParent is null for an
    // element that is not displayed. An empty row matches any control, as every text includes "",
    // while another row rules out controls outside a list item.
    await(fmt::format(R"({{
              const control = [...document.querySelectorAll("button, a, label")].find((any) =>
                  any.innerText.trim() === {} && any.offsetParent && !any.disabled &&
                  (any.closest("li")?.innerText ?? "").includes({}));
              document.readyState === "complete" && !!control && (control.click(), true);
          }})",
                      json_text(label), json_text(row)),
          where);
}

void Page::press_for(const std::string& label, const std::string& outcome, std::source_location where) const {
    press(label, "", where);
    await_text(outcome, where);
}

void Page::fill(const std::string& selector, const std::string& value, std::source_location where) const {
    // While the field is missing the script throws, and await tries again. Reading the value back
    // catches a control that does not take it, such as a select without that option.
    await(fmt::format("{{ const field = document.querySelector({0}); field.value = {1}; field.value === {1}; }}",
                      json_text(selector), json_text(value)),
          where);
}

std::string Page::text() const { return must(text_of(must(evaluate("document.body.innerText")))); }

void Page::await_text(const std::string& piece, std::source_location where) const {
    await(fmt::format("document.body.innerText.includes({})", json_text(piece)), where);
}

Result<Json> Page::invoke(const std::string& command, const Json& arguments) const {
    const auto outcome = must(
        evaluate(fmt::format("await __VENDARILO__.invoke({}, {}).then((value) => ({{value}}), (error) => ({{error}}))",
                             json_text(command), json_text(arguments))));
    if (outcome.contains("error")) return fail(must(text_of(outcome["error"])));
    return outcome["value"];
}

std::future<Result<Json>> Page::begin(const std::string& command, const Json& arguments) const {
    // The thread works on its own copy of the page. The future's destructor waits for the command
    // to end, so the test has to keep the future and give the command what it waits for.
    return std::async(std::launch::async, [*this, command, arguments] { return invoke(command, arguments); });
}

std::vector<Json> Page::received(const std::string& event) const {
    return elements(must(evaluate(fmt::format("heard[{}]", json_text(event)))));
}

Json Page::await_event(const std::string& event, const std::function<bool(const Json&)>& is_wanted,
                       std::source_location where) const {
    std::vector<Json> payloads;
    // Each look fetches the whole list again, so an event that came before this call counts too,
    // and the oldest wanted one is given. is_wanted is asked again below and must answer the same
    // for the same payload.
    if (!eventually([&] { return std::ranges::any_of(payloads = received(event), is_wanted); }, where)) {
        abandon(fmt::format("the wanted {} did not come; these did: {}", event, json_text(payloads)), where);
    }
    return *std::ranges::find_if(payloads, is_wanted);
}

}  // namespace vendarilo::test
