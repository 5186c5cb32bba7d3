#pragma once

#include <concepts>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <fmt/format.h>
#include <tl/expected.hpp>

namespace vendarilo {

/// An error on its way out of a function. It becomes any `Result` that can carry it.
template <class Error>
struct [[nodiscard]] Failure {
    Error error;
};

/// An error type that says more than a sentence, and still has one for the user.
template <class Error>
concept DetailedError = requires(Error error) {
    { error.message } -> std::convertible_to<std::string>;
};

/// A value, or why there is none: by default one sentence for the user.
template <class T = void, class Error = std::string>
class [[nodiscard]] Result : public tl::expected<T, Error> {
    using Base = tl::expected<T, Error>;

public:
    using Base::Base;

    Result(Failure<Error> failure) : Base(tl::unexpect, std::move(failure.error)) {}

    /// A caller that only deals in sentences keeps the sentence of a detailed error.
    template <DetailedError Detailed>
        requires std::same_as<Error, std::string>
    Result(Failure<Detailed> failure) : Base(tl::unexpect, std::move(failure.error.message)) {}

    /// An error of several kinds takes a sentence as one of them.
    template <class Other>
        requires(!std::same_as<Error, std::string> && !std::same_as<Other, Error> &&
                 std::constructible_from<Error, Other>)
    Result(Failure<Other> failure) : Base(tl::unexpect, Error(std::move(failure.error))) {}
};

/// `return fail(sentence);` or `return fail(ApiError{...});`
template <class Error>
auto fail(Error error) {
    if constexpr (std::is_convertible_v<Error, std::string_view>) {
        return Failure<std::string>{std::string(std::move(error))};
    } else {
        return Failure<Error>{std::move(error)};
    }
}

/// `return fail("Could not read {}.", name);`
template <class First, class... Rest>
Failure<std::string> fail(fmt::format_string<First, Rest...> sentence, First&& first, Rest&&... rest) {
    return {fmt::format(sentence, std::forward<First>(first), std::forward<Rest>(rest)...)};
}

namespace detail {

template <class T, class Error>
T take_value(Result<T, Error>&& result) {
    if constexpr (!std::is_void_v<T>) return *std::move(result);
}

}  // namespace detail
}  // namespace vendarilo

/// The value of a `Result`; on failure, the enclosing function returns that failure.
#define TRY(...) VENDARILO_TRY(VENDARILO_JOIN(tried_, __COUNTER__), __VA_ARGS__)

#define VENDARILO_JOIN(a, b) VENDARILO_JOIN_EXPANDED(a, b)
#define VENDARILO_JOIN_EXPANDED(a, b) a##b
#define VENDARILO_TRY(name, ...)                                      \
    __extension__({                                                   \
        auto name = (__VA_ARGS__);                                    \
        if (!name) return ::vendarilo::fail(std::move(name.error())); \
        ::vendarilo::detail::take_value(std::move(name));             \
    })
