#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace vendarilo {

/// SHA-256 of data that comes in pieces.
class Sha256 {
public:
    Sha256();

    void add(std::string_view bytes);

    /// The 32 bytes of the digest. Nothing may be added afterwards.
    std::string finish();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context_;
};

/// The 32 bytes of the digest.
std::string sha256(std::string_view bytes);

/// Lower case, two digits a byte.
std::string hex(std::string_view bytes);

/// The standard alphabet, with padding.
std::string base64(std::string_view bytes);
std::optional<std::string> from_base64(std::string_view text);

/// From the system's entropy source; nothing when it fails.
std::optional<std::string> random_bytes(std::size_t count);

/// 32 hexadecimal digits. Without entropy it falls back on the time, so it is a name and not a secret.
std::string random_id();

}  // namespace vendarilo
