#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json.hpp"
#include "base/json_document.hpp"
#include "base/json_fields.hpp"
#include "base/json_writer.hpp"
#include "base/path.hpp"

// Reading and writing typed values: flags, numbers, texts, paths, `Json`, records (json_fields.hpp), and optionals,
// vectors, arrays and string-keyed maps of those. A `std::variant` of them, for a value of several shapes, is only
// written. A type with a form of its own, or with lenient reading, has
// `static Result<T> from_json(const Json&, const JsonDocument*)` or `Json to_json() const`; either wins over its
// `json_fields`. The document is the one the value lies in, and is handed on to the readers of its parts.
namespace vendarilo {
namespace detail {

template <class T>
concept Record = requires { T::json_fields(); };
template <class T>
concept Optional = std::same_as<T, std::optional<typename T::value_type>>;
template <class T>
concept Vector = std::same_as<T, std::vector<typename T::value_type>>;
template <class T>
concept Array = std::same_as<T, std::array<typename T::value_type, std::tuple_size<T>::value>>;
template <class T>
concept Map = requires { typename T::mapped_type; };
template <class T>
concept UniqueKeys = Map<T> && T::unique_keys;
template <class T>
concept Variant = requires { std::variant_size<T>::value; };

/// Holds the first fault of one reading. Each of its operations answers false, for the reader to pass on.
class JsonReader {
public:
    explicit JsonReader(const JsonDocument* document) : document_(document) {}

    template <class T>
    Result<T> read_whole(const Json& json) {
        T value{};
        if (!read(json, value)) return fail(std::move(fault_));
        return value;
    }

private:
    template <class T>
    bool read(const Json& json, T& value) {
        if constexpr (std::same_as<T, Json>) {
            value = json;
            return true;
        } else if constexpr (requires { T::from_json(json, document_); }) {
            auto own = T::from_json(json, document_);
            if (own) value = std::move(*own);
            return own || refuse(own.error());
        } else if constexpr (Record<T>) {
            return read_record(json, value);
        } else if constexpr (std::same_as<T, std::string> || std::same_as<T, Path>) {
            return take(text_of(json), value) || mismatch(json, "a string");
        } else if constexpr (std::same_as<T, bool>) {
            return take(flag_of(json), value) || mismatch(json, "a boolean");
        } else if constexpr (std::floating_point<T>) {
            return take(number_of(json), value) || mismatch(json, "a number");
        } else if constexpr (std::integral<T>) {
            return take_whole(integer_of(json), value) || take_whole(unsigned_of(json), value) ||
                   mismatch(json, "a whole number in range");
        } else if constexpr (Optional<T>) {
            value.reset();
            return json.is_null() || read(json, value.emplace());
        } else if constexpr (Map<T>) {
            return read_map(json, value);
        } else {
            static_assert(Vector<T> || Array<T>, "this type has no JSON form");
            return read_list(json, value);
        }
    }

    template <class T>
    bool read_record(const Json& json, T& record) {
        if constexpr (requires { T::json_also_from_list; }) {
            if (json.is_array()) return read_by_position(json, record, keys_of<T>());
        }
        if (!json.is_object()) return mismatch(json, "an object");
        if constexpr (requires { T::json_other_keys; }) {
            auto& others = record.*T::json_other_keys;
            for (const auto& [key, item] : json.get_ref<const Json::object_t&>()) {
                if (std::ranges::count(keys_of<T>(), key) == 0) others[key] = item;
            }
        }
        // A fault in what was given is found before a key that was not given.
        return T::json_fields()([&](const auto&... each) {
            return (read_field(json, record, each) && ...) && (given_if_needed(json, record, each) && ...);
        });
    }

    template <class T>
    bool read_by_position(const Json& list, T& record, const std::vector<std::string_view>& keys) {
        if (list.size() > keys.size()) return mismatch(list, "a shorter list");
        auto object = Json::object();
        for (std::size_t index = 0; index < list.size(); ++index) object[keys[index]] = list[index];
        return read_record(object, record);
    }

    template <class T>
    static std::vector<std::string_view> keys_of() {
        return T::json_fields()([](const auto&... each) { return std::vector{each.key...}; });
    }

    template <class T, class Field>
    bool read_field(const Json& object, T& record, const Field& field) {
        const auto* const json = find(object, field.key);
        return !json || (once(object, field.key) && (read(*json, record.*field.member) || within(field.key)));
    }

    template <class T, class Field>
    bool given_if_needed(const Json& object, const T& /*record*/, const Field& field) {
        using Value = std::remove_cvref_t<decltype(std::declval<T&>().*field.member)>;
        return field.may_be_missing || Optional<Value> || find(object, field.key) || missing(field.key);
    }

    template <class T>
    bool read_map(const Json& json, T& map) {
        if (!json.is_object()) return mismatch(json, "an object");
        map.clear();
        for (const auto& [key, item] : json.get_ref<const Json::object_t&>()) {
            if constexpr (UniqueKeys<T>) {
                if (!once(json, key)) return false;
            }
            if (!read(item, map[key])) return within(key);
        }
        return true;
    }

    template <class T>
    bool read_list(const Json& json, T& list) {
        if (!json.is_array()) return mismatch(json, "a list");
        if constexpr (Vector<T>) list = T(json.size());
        if (list.size() != json.size()) return mismatch(json, "a list of another length");
        for (std::size_t index = 0; index < list.size(); ++index) {
            if (!read(json[index], list[index])) return false;
        }
        return true;
    }

    template <class Found, class T>
    static bool take(std::optional<Found> found, T& value) {
        if (found) value = static_cast<T>(std::move(*found));
        return found.has_value();
    }

    template <class Found, class T>
    static bool take_whole(std::optional<Found> found, T& value) {
        return found && std::in_range<T>(*found) && take(found, value);
    }

    static const Json* find(const Json& object, std::string_view key);
    bool once(const Json& object, std::string_view key);
    bool refuse(std::string fault);
    bool missing(std::string_view key);
    bool mismatch(const Json& found, std::string_view expected);
    bool within(std::string_view key);

    const JsonDocument* document_;
    std::string fault_;
};

template <class T>
bool is_empty_member(const T& value) {
    if constexpr (std::same_as<T, Json>) {
        return value.is_null();
    } else if constexpr (Optional<T> || std::same_as<T, bool>) {
        return !value;
    } else if constexpr (requires { value.empty(); }) {
        return value.empty();
    } else {
        return false;
    }
}

template <class T>
void write_value(JsonWriter& writer, const T& value);

template <class T>
void write_members(JsonWriter& writer, const T& map) {
    for (const auto& [key, item] : map) {
        writer.key(key);
        write_value(writer, item);
    }
}

template <class T>
void write_value(JsonWriter& writer, const T& value) {
    if constexpr (std::same_as<T, Json> || std::is_arithmetic_v<T> || std::is_null_pointer_v<T>) {
        writer.value(value);
    } else if constexpr (requires { value.to_json(); }) {
        write_value(writer, value.to_json());
    } else if constexpr (Variant<T>) {
        std::visit([&](const auto& alternative) { write_value(writer, alternative); }, value);
    } else if constexpr (Record<T>) {
        const auto write_field = [&](const auto& field) {
            if (field.left_out_when_empty && is_empty_member(value.*field.member)) return;
            writer.key(field.key);
            write_value(writer, value.*field.member);
        };
        writer.begin_object();
        T::json_fields()([&](const auto&... each) { (write_field(each), ...); });
        if constexpr (requires { T::json_other_keys; }) write_members(writer, value.*T::json_other_keys);
        writer.end_object();
    } else if constexpr (std::same_as<T, Path>) {
        writer.string(value.native());
    } else if constexpr (std::convertible_to<T, std::string_view>) {
        writer.string(value);
    } else if constexpr (Optional<T>) {
        value ? write_value(writer, *value) : writer.value(nullptr);
    } else if constexpr (Map<T>) {
        writer.begin_object();
        write_members(writer, value);
        writer.end_object();
    } else {
        writer.begin_list();
        for (const auto& item : value) write_value(writer, item);
        writer.end_list();
    }
}

}  // namespace detail

/// Reads a typed value from one that was made in code, or copied out of its document, and so cannot tell a key
/// given twice. The failure describes the fault, for use inside a sentence.
template <class T>
Result<T> from_json(const Json& json) {
    return detail::JsonReader(nullptr).read_whole<T>(json);
}

/// Reads a typed value from `part`, which lies within `document` (or is null, for a value made in code).
template <class T>
Result<T> from_json(const Json& part, const JsonDocument* document) {
    return detail::JsonReader(document).read_whole<T>(part);
}

/// Reads a typed value from a whole parsed text.
template <class T>
Result<T> from_json(const JsonDocument& document) {
    return from_json<T>(document.root(), &document);
}

/// Parses the text and reads a typed value from it.
template <class T>
Result<T> parse_as(std::string_view text) {
    return from_json<T>(TRY(JsonDocument::parse(text)));
}

/// For what is stored or relied on: a text that is not UTF-8 is an error.
template <class T>
Result<std::string> serialize(const T& value, JsonStyle style) {
    JsonWriter writer(style);
    detail::write_value(writer, value);
    if (writer.replaced_invalid_text()) return fail("a text or path is not valid UTF-8");
    return std::move(writer).take();
}

/// Compact text that always comes: bytes that are not UTF-8 become U+FFFD. Use it in place of `Json::dump`.
template <class T>
std::string json_text(const T& value) {
    JsonWriter writer(JsonStyle::Compact);
    detail::write_value(writer, value);
    return std::move(writer).take();
}

/// A typed value as a free-form one, and so with its keys in byte order: `Json{{"note", as_json(optional_note)}}`.
template <class T>
Json as_json(const T& value) {
    return parse_json(json_text(value)).value_or(nullptr);
}

/// A typed value that is written as `as_json` gives it, with the keys of all its objects in byte order whatever order
/// its records declare. An answer holds its parts so when its text must not change with the declarations of theirs.
template <class T>
struct InKeyOrder {
    T value;

    Json to_json() const { return as_json(value); }
};

}  // namespace vendarilo
