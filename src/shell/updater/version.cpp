/*
 * Reads and orders semantic versions. Parsing cuts suffixes off the end of the text until three
 * numbers remain, and gives nothing if a part is malformed. Comparison looks at the numbers first,
 * then at the pre-release identifiers, and relies on parsing having refused leading zeros.
 */
#include "shell/updater/version.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace vendarilo::updater {
namespace {

bool is_numeric(std::string_view text) { return std::all_of(text.begin(), text.end(), is_ascii_digit); }

// A lone "0" passes, "01" does not, and "0a" passes because it is a word.
bool has_leading_zero(std::string_view text) { return text.size() > 1 && text.front() == '0' && is_numeric(text); }

bool is_identifier(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return is_ascii_alphanumeric(c) || c == '-'; });
}

/// Cuts the text at the first separator and gives the dotted identifiers behind it.
std::vector<std::string_view> take_suffix(std::string_view& text, char separator) {
    const auto at = text.find(separator);
    if (at == std::string_view::npos) return {};
    auto identifiers = split(text.substr(at + 1), '.');
    text = text.substr(0, at);
    return identifiers;
}

/// Numbers come before words, and without leading zeros the longer number is the greater.
bool precedes(const std::string& a, const std::string& b) {
    // Numbers stay text here, so their length cannot overflow anything: "9" precedes "10" because
    // it is shorter, while "10" and "11" have equal length and compare by character.
    if (is_numeric(a) != is_numeric(b)) return is_numeric(a);
    if (is_numeric(a) && a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

}  // namespace

std::optional<Version> Version::parse(std::string_view text) {
    // Metadata goes first because it may itself contain a hyphen. In "1.2.3+a-b", looking for '-'
    // first would take "b" for a pre-release.
    const auto metadata = take_suffix(text, '+');
    const auto pre_release = take_suffix(text, '-');
    const auto numbers = split(text, '.');
    if (numbers.size() != 3 || !std::all_of(metadata.begin(), metadata.end(), is_identifier)) return std::nullopt;

    Version version;
    for (std::size_t place = 0; place < numbers.size(); ++place) {
        const auto number = parse_integer<std::uint64_t>(numbers[place]);
        if (!number || has_leading_zero(numbers[place])) return std::nullopt;
        version.numbers[place] = *number;
    }
    for (const auto identifier : pre_release) {
        if (!is_identifier(identifier) || has_leading_zero(identifier)) return std::nullopt;
        version.pre_release.emplace_back(identifier);
    }
    return version;
}

std::strong_ordering Version::operator<=>(const Version& other) const {
    const auto earlier = [&] {
        if (numbers != other.numbers) return numbers < other.numbers;
        // With equal numbers, a version with a pre-release comes before the one without: 1.0.0-rc
        // before 1.0.0. If one list merely continues the other, the shorter is earlier: rc before
        // rc.1.
        if (pre_release.empty() != other.pre_release.empty()) return other.pre_release.empty();
        return std::lexicographical_compare(pre_release.begin(), pre_release.end(), other.pre_release.begin(),
                                            other.pre_release.end(), precedes);
    };
    // Equality is settled first, since `earlier` is false for equal versions too and they would
    // come out as greater.
    if (*this == other) return std::strong_ordering::equal;
    return earlier() ? std::strong_ordering::less : std::strong_ordering::greater;
}

}  // namespace vendarilo::updater
