#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "base/json_record.hpp"

// How a command declares what it takes from the page, as in `takes(id_argument("projectId"))`.
namespace vendarilo {

/// One key of a call's arguments. An optional one is absent when it is missing or null.
template <class T>
struct Argument {
    std::string_view key;
};

/// A text that must pass `collab::check_id`.
struct IdArgument : Argument<std::string> {};

constexpr IdArgument id_argument(std::string_view key) { return {{key}}; }
constexpr Argument<std::string> text_argument(std::string_view key) { return {key}; }
constexpr Argument<bool> flag_argument(std::string_view key) { return {key}; }
constexpr Argument<Json> json_argument(std::string_view key) { return {key}; }
constexpr Argument<std::optional<std::string>> optional_text_argument(std::string_view key) { return {key}; }
constexpr Argument<std::optional<bool>> optional_flag_argument(std::string_view key) { return {key}; }

template <class... Arguments>
constexpr std::tuple<Arguments...> takes(Arguments... arguments) {
    return {arguments...};
}

/// The arguments of one call. Its failures are the sentences that the page gets.
class ArgumentReader {
public:
    /// Far beyond what any command takes; reading more would hold up the main thread, where the quick commands run.
    static constexpr std::size_t longest_text = std::size_t{1024} * 1024;

    static Result<ArgumentReader> parse(std::string_view command, std::string_view json);

    /// The values in order, or the first fault. Ids are checked once all could be read.
    template <class... Arguments>
    auto read_all(const Arguments&... arguments) const {
        return read_each(std::tuple{read(arguments)...}, arguments...);
    }

    template <class T>
    Result<T> read(const Argument<T>& argument) const {
        const auto& given = payload_.root();
        if (!detail::Optional<T> && !given.contains(argument.key)) return missing(argument.key);
        if (payload_.repeats(given, argument.key)) {
            return invalid(command_, argument.key, fmt::format("duplicate field `{}`", argument.key));
        }
        auto value = from_json<T>(member(given, argument.key), &payload_);
        if (!value) return invalid(command_, argument.key, value.error());
        return value;
    }

private:
    ArgumentReader(std::string_view command, JsonDocument payload) : command_(command), payload_(std::move(payload)) {}

    template <class... Values, class... Arguments>
    Result<std::tuple<Values...>> read_each(std::tuple<Result<Values>...> values, const Arguments&... arguments) const {
        std::optional<std::string> fault;
        [[maybe_unused]] const auto note = [&](const auto& result) {
            if (!fault && !result) fault = result.error();
        };
        std::apply([&](const auto&... value) { (note(value), ...); }, values);
        (note(check(arguments)), ...);
        if (fault) return fail(std::move(*fault));
        return std::apply([](auto&... value) { return std::tuple<Values...>(std::move(*value)...); }, values);
    }

    template <class T>
    static Result<> check(const Argument<T>& /*argument*/) {
        return {};
    }
    Result<> check(const IdArgument& argument) const;

    Failure<std::string> missing(std::string_view key) const;
    static Failure<std::string> invalid(std::string_view command, std::string_view key, std::string_view reason);

    std::string command_;
    JsonDocument payload_;
};

}  // namespace vendarilo
