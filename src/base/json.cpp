/*
 * Parses text into free-form values and looks into them. Lookups answer with references: into the
 * value they were given, or to one shared null or empty list when nothing is found, so the value
 * must outlive the reference. The typed readers check the stored type first, since `get` would
 * throw or convert.
 */
#include "base/json.hpp"

#include <limits>

#include "base/json_document.hpp"

template class nlohmann::basic_json<>;

namespace vendarilo {
namespace {

const Json& null_value() {
    // Never destroyed, like the empty list below: threads may still be reading while the process exits.
    static const auto* const null = new Json;
    return *null;
}

}  // namespace

Result<Json> parse_json(std::string_view text) { return TRY(JsonDocument::parse(text)).take_root(); }

const Json& member(const Json& value, std::string_view key) {
    // On a value that is no object, `find` gives `end()`, so this needs no type check.
    const auto found = value.find(key);
    return found == value.end() ? null_value() : *found;
}

const Json& element(const Json& value, std::size_t index) {
    const auto& list = elements(value);
    return index < list.size() ? list[index] : null_value();
}

const Json::array_t& elements(const Json& value) {
    static const auto* const none = new Json::array_t;
    return value.is_array() ? value.get_ref<const Json::array_t&>() : *none;
}

std::optional<std::string> text_of(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

std::optional<bool> flag_of(const Json& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

std::optional<double> number_of(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
}

std::optional<std::int64_t> integer_of(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // A number above the signed range is stored as unsigned, and `get` would wrap it:
    // 9223372036854775808 would come out negative.
    if (value.is_number_unsigned() && !std::in_range<std::int64_t>(value.get<std::uint64_t>())) return std::nullopt;
    return value.get<std::int64_t>();
}

std::optional<std::uint64_t> unsigned_of(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // A signed value may still be fit, such as 5 set from an `int`; -1 would wrap to
    // 18446744073709551615.
    if (!value.is_number_unsigned() && value.get<std::int64_t>() < 0) return std::nullopt;
    return value.get<std::uint64_t>();
}

}  // namespace vendarilo
