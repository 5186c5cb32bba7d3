/*
 * Decodes, encodes, trims, splits and rewrites UTF-8 text. Walking over characters rests on
 * take_character, which shortens the caller's view by what it read; take_lossy adds the
 * replacement character for invalid input. Functions that return a string_view give a part of
 * their argument's bytes, so the result is valid only as long as those bytes are.
 */
#include "base/text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace vendarilo {
namespace {

constexpr char32_t replacement_character = 0xFFFD;

/// Removes the first character from the text and gives it; nothing for an invalid sequence.
std::optional<char32_t> take_character(std::string_view& text) {
    // One character needs at most four bytes, so the limit also keeps the length of a huge text
    // within 32 bits.
    const auto available = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), U8_MAX_LENGTH));
    const auto* const bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::int32_t used = 0;
    UChar32 character = 0;
    // Moves at least one byte forward even on an invalid sequence, which is what ends the loops
    // that run until the text is empty. The text must not be empty here.
    U8_NEXT(bytes, used, available, character);  // NOLINT(bugprone-inc-dec-in-conditions)
    text.remove_prefix(static_cast<std::size_t>(used));
    if (character < 0) return std::nullopt;
    return static_cast<char32_t>(character);
}

char32_t take_lossy(std::string_view& text) { return take_character(text).value_or(replacement_character); }

void append_character(std::string& text, char32_t character) {
    std::array<char, U8_MAX_LENGTH> bytes{};
    std::size_t used = 0;
    // The macro checks neither the buffer nor the character. Four bytes are enough for any code
    // point up to 0x10FFFF.
    U8_APPEND_UNSAFE(bytes, used, character);
    text.append(bytes.data(), used);
}

std::string shift_letters(std::string_view text, char from_a, char to_a) {
    std::string shifted(text);
    for (char& c : shifted) {
        // Both letter ranges have the same length, so one offset serves: from 'A' to 'a', 'C' is
        // 67 - 65 + 97 = 99, which is 'c'. Bytes of longer UTF-8 sequences lie outside the range
        // and stay.
        if (c >= from_a && c <= from_a + ('z' - 'a')) c = static_cast<char>(c - from_a + to_a);
    }
    return shifted;
}

}  // namespace

bool is_utf8(std::string_view bytes) {
    while (!bytes.empty()) {
        if (!take_character(bytes)) return false;
    }
    return true;
}

std::string utf8_lossy(std::string_view bytes) {
    // Valid text is copied as it is; only invalid text takes the detour through code points, where
    // the replacements are made.
    return is_utf8(bytes) ? std::string(bytes) : from_code_points(code_points(bytes));
}

std::u32string code_points(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) characters += take_lossy(text);
    return characters;
}

std::string from_code_points(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) append_character(text, character);
    return text;
}

std::string_view first_characters(std::string_view text, std::size_t count) {
    auto rest = text;
    for (; count > 0 && !rest.empty(); --count) take_lossy(rest);
    return text.substr(0, text.size() - rest.size());
}

std::string_view first_bytes(std::string_view text, std::size_t count) {
    auto rest = text;
    while (!rest.empty()) {
        auto after = rest;
        take_lossy(after);
        // Measures the start of the text including the character just read. For "aé" and a count
        // of 2, 'a' ends at 1 and 'é' at 3, so the result is "a".
        if (text.size() - after.size() > count) break;
        rest = after;
    }
    return text.substr(0, text.size() - rest.size());
}

bool is_white_space(char32_t character) { return u_isUWhiteSpace(static_cast<UChar32>(character)) != 0; }

bool is_alphanumeric(char32_t character) {
    const auto code = static_cast<UChar32>(character);
    return u_isUAlphabetic(code) != 0 || (U_GET_GC_MASK(code) & U_GC_N_MASK) != 0;
}

bool is_control(char32_t character) { return character < 0x20 || (character >= 0x7F && character <= 0x9F); }

std::string_view trim_start(std::string_view text) {
    // The view moves up only after the character read proved to be white space, so the first other
    // character is kept.
    for (auto rest = text; !rest.empty() && is_white_space(take_lossy(rest));) text = rest;
    return text;
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty()) {
        auto start = text.size() - 1;
        while (start > 0 && U8_IS_TRAIL(text[start])) --start;
        auto last = text.substr(start);
        // The character must also reach the end of the text. For a space followed by a stray trail
        // byte, the step back stops at the space, but the stray byte is left over and nothing is
        // trimmed.
        if (!is_white_space(take_lossy(last)) || !last.empty()) break;
        text = text.substr(0, start);
    }
    return text;
}

std::string_view trim(std::string_view text) { return trim_end(trim_start(text)); }

std::string_view without_trailing(std::string_view text, char character) {
    while (text.ends_with(character)) text.remove_suffix(1);
    return text;
}

std::string to_lower(std::string_view text) {
    std::string lower;
    // The root locale avoids language rules such as the Turkish dotless i. The result may differ
    // from the input in its number of bytes.
    icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(lower);
    return lower;
}

std::string ascii_lower(std::string_view text) { return shift_letters(text, 'A', 'a'); }

std::string ascii_upper(std::string_view text) { return shift_letters(text, 'a', 'A'); }

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    // The text shrinks past each separator, and what remains is the last piece: "a,,b" gives "a",
    // "" and "b", and an empty text gives one empty piece.
    for (auto end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    pieces.push_back(text);
    return pieces;
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    return fmt::to_string(fmt::join(pieces, separator));
}

std::string replace_all(std::string_view text, std::string_view piece, std::string_view replacement) {
    std::string replaced;
    // An empty piece is found at 0 forever, so it ends the loop at once and the text comes back
    // unchanged. Replacements are not searched again: "aaa" with "aa" replaced by "a" gives "aa".
    for (auto at = text.find(piece); !piece.empty() && at != std::string_view::npos; at = text.find(piece)) {
        replaced.append(text.substr(0, at)).append(replacement);
        text.remove_prefix(at + piece.size());
    }
    return replaced.append(text);
}

}  // namespace vendarilo
