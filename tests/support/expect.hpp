#pragma once

#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>

#include "base/json_record.hpp"
#include "base/result.hpp"
#include "base/time.hpp"

namespace nlohmann {

/// Without this, a failed comparison prints a value as an endless list of itself.
inline void PrintTo(const json& value, std::ostream* out) { *out << vendarilo::json_text(value); }

}  // namespace nlohmann

namespace vendarilo::test {

/// How long a test waits in real time for something that ought to happen at once, on the most loaded machine.
inline constexpr Duration patience = 60s;

/// The sentence of a failed result, or "(succeeded)": `EXPECT_EQ(failure_of(share()), "Sign in first.")`.
template <class T, class Error>
std::string failure_of(const Result<T, Error>& result) {
    if (result) return "(succeeded)";
    if constexpr (DetailedError<Error>) {
        return result.error().message;
    } else if constexpr (std::same_as<Error, std::string>) {
        return result.error();
    } else {
        return testing::PrintToString(result.error());
    }
}

/// Ends the test as failed, naming the caller's line.
[[noreturn]] void abandon(std::string_view why, std::source_location where = std::source_location::current());

/// The value of a result that has to be good for the test to go on.
template <class T, class Error>
T must(Result<T, Error> result, std::source_location where = std::source_location::current()) {
    if (!result) abandon(failure_of(result), where);
    return detail::take_value(std::move(result));
}

template <class T>
T must(std::optional<T> value, std::source_location where = std::source_location::current()) {
    if (!value) abandon("there is no value", where);
    return *std::move(value);
}

/// An answer to the page as the page receives it, to be compared with a literal. Its text must also have its keys in
/// byte order, as the page has always received them.
template <class T>
Result<Json> as_page_json(const Result<T>& answer) {
    if (!answer) return fail(answer.error());
    auto json = as_json(*answer);
    EXPECT_EQ(json_text(*answer), json_text(json)) << "the keys of an answer to the page are not in byte order";
    return json;
}

/// A JSON literal.
Json json(std::string_view text, std::source_location where = std::source_location::current());

/// Waits in real time for another thread or process to make the condition true. False when patience runs out, or as
/// soon as a `VainWaitJudge` finds that nothing can make it true any more; either is logged with the caller's line.
[[nodiscard]] bool eventually(const std::function<bool()>& holds,
                              std::source_location where = std::source_location::current());

}  // namespace vendarilo::test
