#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

// Compiled once, in json.cpp.
extern template class nlohmann::basic_json<>;

namespace vendarilo {

/// A free-form value; objects keep their keys in byte order. Copy one with `=` or parentheses: `Json{value}` is a
/// list of one. For a known shape, declare a record (json_record.hpp).
using Json = nlohmann::json;

/// Exactly one value, with only white space around it. Refuses invalid UTF-8 and nesting beyond 128; of a repeated
/// key, the last value stays, and nothing shows that it was repeated: read records from a `JsonDocument`
/// (json_document.hpp) instead. All input comes through this parser, never through `Json::parse`.
Result<Json> parse_json(std::string_view text);

// Looking into a value of any shape. None of these throws, so they chain: `text_of(member(member(me, "state"),
// "view"))`.

/// Null when the value is not an object or lacks the key.
const Json& member(const Json& value, std::string_view key);

/// Null when the value is not a list or is too short.
const Json& element(const Json& value, std::size_t index);

/// Empty when the value is not a list.
const Json::array_t& elements(const Json& value);

std::optional<std::string> text_of(const Json& value);
std::optional<bool> flag_of(const Json& value);
std::optional<double> number_of(const Json& value);

/// Whole numbers that fit the type; 1.0 is not one.
std::optional<std::int64_t> integer_of(const Json& value);
std::optional<std::uint64_t> unsigned_of(const Json& value);

}  // namespace vendarilo
