/*
 * Serves the embedded files by path, decompressing them on each request. An HTML page also gets a
 * content security policy written into it, with the digests of its inline scripts and fresh nonces
 * for its styles. Any failure on the way gives no asset at all, rather than a page without its
 * policy.
 */
#include "shell/assets.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include <brotli/decode.h>
#include <fmt/format.h>

#include "base/digest.hpp"
#include "base/text.hpp"
#include "base/url.hpp"
#include "manifest/content_policy.hpp"
#include "shell/asset_table.hpp"

namespace vendarilo {
namespace {

constexpr std::size_t digest_size = 32;

std::optional<std::string> decompress(std::string_view stream) {
    const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!decoder) return std::nullopt;

    const auto* input = reinterpret_cast<const std::uint8_t*>(stream.data());
    auto input_left = stream.size();
    std::string bytes;
    // No output buffer is passed, so the decoder keeps its output until it is taken below; it
    // counts as finished only when all of that is gone. The whole stream is given at once, so a
    // request for more input means it was cut short.
    while (!BrotliDecoderIsFinished(decoder.get())) {
        std::size_t size = 0;
        const auto outcome = BrotliDecoderDecompressStream(decoder.get(), &input_left, &input, &size, nullptr, nullptr);
        if (outcome == BROTLI_DECODER_RESULT_ERROR || outcome == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) {
            return std::nullopt;
        }
        const auto* const piece = BrotliDecoderTakeOutput(decoder.get(), &size);
        if (size > 0) bytes.append(reinterpret_cast<const char*>(piece), size);
    }
    return bytes;
}

// Eight random bytes written as a decimal number: digits need no escaping in the page or the
// policy.
std::optional<std::string> new_nonce() {
    std::uint64_t number = 0;
    const auto bytes = random_bytes(sizeof number);
    if (!bytes) return std::nullopt;
    std::memcpy(&number, bytes->data(), sizeof number);
    return std::to_string(number);
}

// Inserts before the ";" that ends the directive, or at the end of the policy if none follows.
// Adding "x" to "script-src" turns "script-src 'self'; img-src 'self'" into "script-src 'self'
// 'x'; img-src 'self'". The directive must already be in the policy.
void add_source(std::string& policy, std::string_view directive, std::string_view source) {
    const auto end = std::min(policy.find(';', policy.find(directive)), policy.size());
    policy.insert(end, fmt::format(" '{}'", source));
}

std::optional<ServedAsset> page_with_policy(std::string page, std::string_view script_digests) {
    std::string policy(manifest::content_policy);
    // The digests lie end to end, so 64 bytes are two scripts, at 0 and 32.
    for (std::size_t at = 0; at < script_digests.size(); at += digest_size) {
        add_source(policy, "script-src", "sha256-" + base64(script_digests.substr(at, digest_size)));
    }
    // Each placeholder gets a nonce of its own, and the policy must list every one of them.
    for (std::size_t at = 0; (at = page.find(style_nonce_placeholder, at)) != std::string::npos;) {
        const auto nonce = new_nonce();
        if (!nonce) return std::nullopt;
        page.replace(at, style_nonce_placeholder.size(), *nonce);
        add_source(policy, "style-src", "nonce-" + *nonce);
    }

    // The web view cannot be given response headers, and no page is served without its policy.
    constexpr std::string_view head = "<head>";
    const auto head_at = page.find(head);
    if (head_at == std::string::npos) return std::nullopt;
    // Directly after the tag, since a policy in a meta element does not cover what comes before
    // it. It sits in a double-quoted attribute, so it must contain no double quote.
    page.insert(head_at + head.size(),
                fmt::format(R"(<meta http-equiv="Content-Security-Policy" content="{}">)", policy));
    return ServedAsset{"text/html", std::move(page)};
}

}  // namespace

// Nothing is put between host and key, so the key must begin with "/".
std::string asset_address(std::string_view key) { return fmt::format("{}://{}{}", asset_scheme, asset_host, key); }

std::optional<ServedAsset> serve_asset(std::string_view path) {
    const auto key = percent_decode(path);
    const auto entries = asset_table();
    // An exact match, leading "/" included; a path with a query would not be found.
    const auto entry = std::ranges::find(entries, key, &AssetEntry::key);
    if (entry == entries.end()) return std::nullopt;

    auto bytes = decompress(entry->compressed);
    if (!bytes) return std::nullopt;
    if (key.ends_with(".html")) return page_with_policy(std::move(*bytes), entry->script_digests);
    return ServedAsset{key.ends_with(".woff2") ? "font/woff2" : "application/octet-stream", std::move(*bytes)};
}

}  // namespace vendarilo
