#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8 throughout. Where a function meets an invalid sequence, it reads it as U+FFFD.
namespace vendarilo {

bool is_utf8(std::string_view bytes);

/// The bytes as text, with U+FFFD in place of each invalid sequence.
std::string utf8_lossy(std::string_view bytes);

std::u32string code_points(std::string_view text);
std::string from_code_points(std::u32string_view characters);

/// The first `count` Unicode characters, or the whole text when it has fewer.
std::string_view first_characters(std::string_view text, std::size_t count);

/// The longest start of at most `count` bytes that ends between two characters.
std::string_view first_bytes(std::string_view text, std::size_t count);

/// Unicode's White_Space property.
bool is_white_space(char32_t character);

/// What Unicode counts as alphabetic or as a number.
bool is_alphanumeric(char32_t character);

/// U+0000 to U+001F and U+007F to U+009F.
bool is_control(char32_t character);

/// Without Unicode white space at the start, the end, or both.
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
std::string_view trim(std::string_view text);

/// Without any run of `character` at the end.
std::string_view without_trailing(std::string_view text, char character);

/// Unicode lower case, the same in every locale.
std::string to_lower(std::string_view text);

std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);

constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_ascii_alphanumeric(char c) { return is_ascii_digit(c) || is_ascii_letter(c); }
constexpr bool is_hex_digit(char c) { return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

constexpr bool contains(std::string_view text, std::string_view piece) {
    return text.find(piece) != std::string_view::npos;
}

/// The pieces between the separators, empty ones included: always one more than there are separators.
std::vector<std::string_view> split(std::string_view text, char separator);

std::string join(const std::vector<std::string>& pieces, std::string_view separator);

std::string replace_all(std::string_view text, std::string_view piece, std::string_view replacement);

/// The whole text as a decimal number that fits the type.
template <std::integral Integer>
std::optional<Integer> parse_integer(std::string_view text) {
    Integer value{};
    const auto* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

}  // namespace vendarilo
