#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vendarilo {

/// An absolute address, taken apart by the same parser that would request it.
struct Url {
    /// Both in lower case; an IPv6 host keeps its brackets.
    std::string scheme;
    std::string host;

    std::optional<std::string> user;
    std::optional<std::string> password;

    /// Only when the address names one.
    std::optional<std::uint16_t> port;

    /// As written, not decoded.
    std::string path;
    std::optional<std::string> query;

    static std::optional<Url> parse(std::string_view address);

    /// "localhost", "127.0.0.1" or "[::1]".
    bool is_loopback() const;
};

/// Percent-encodes every byte but letters, digits and "-._~".
std::string encode_query(std::string_view text);

/// Decodes each well-formed percent escape and leaves the rest.
std::string percent_decode(std::string_view text);

}  // namespace vendarilo
