/*
 * Takes addresses apart with libcurl's URL parser, and encodes or decodes percent escapes.
 * Url::parse copies the pieces into strings of its own, so nothing of libcurl's outlives the call.
 */
#include "base/url.hpp"

#include <charconv>
#include <memory>

#include <fmt/format.h>

#include "base/curl_library.hpp"
#include "base/text.hpp"

namespace vendarilo {
namespace {

std::optional<std::string> piece_of(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl().url_get(url, which, &text, 0) != CURLUE_OK) return std::nullopt;
    // libcurl allocated the text, so its own free must release it, also if the copy below throws.
    const std::unique_ptr<char, decltype(&curl_free)> owned(text, curl().free);
    return std::string(text);
}

}  // namespace

std::optional<Url> Url::parse(std::string_view address) {
    // c_str would end at the NUL, and only the part before it would be parsed.
    if (address.find('\0') != std::string_view::npos) return std::nullopt;
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl().url(), curl().url_cleanup);
    auto* const url = parsed.get();
    if (!url ||
        curl().url_set(url, CURLUPART_URL, std::string(address).c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    return Url{
        .scheme = ascii_lower(piece_of(url, CURLUPART_SCHEME).value_or("")),
        .host = ascii_lower(piece_of(url, CURLUPART_HOST).value_or("")),
        .user = piece_of(url, CURLUPART_USER),
        .password = piece_of(url, CURLUPART_PASSWORD),
        .port = parse_integer<std::uint16_t>(piece_of(url, CURLUPART_PORT).value_or("")),
        .path = piece_of(url, CURLUPART_PATH).value_or("/"),
        .query = piece_of(url, CURLUPART_QUERY),
    };
}

// Compares exact text and resolves nothing; it relies on the lower case that parse gives the host.
bool Url::is_loopback() const { return host == "localhost" || host == "127.0.0.1" || host == "[::1]"; }

std::string encode_query(std::string_view text) {
    std::string encoded;
    for (const char c : text) {
        if (is_ascii_alphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            // The cast keeps bytes above 0x7F from being formatted as negative numbers: "é"
            // becomes "%C3%A9".
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return encoded;
}

std::string percent_decode(std::string_view text) {
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Both digits must lie within the text, so "%4" at the end stays as it is. "%2541" gives
        // "%41", as decoded output is not read again.
        if (text[at] == '%' && at + 2 < text.size() && is_hex_digit(text[at + 1]) && is_hex_digit(text[at + 2])) {
            unsigned char byte = 0;
            std::from_chars(&text[at + 1], &text[at + 1] + 2, byte, 16);
            decoded += static_cast<char>(byte);
            at += 2;
        } else {
            decoded += text[at];
        }
    }
    return decoded;
}

}  // namespace vendarilo
