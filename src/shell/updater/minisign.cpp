#include "shell/updater/minisign.hpp"

#include <algorithm>
#include <memory>
#include <optional>

#include <openssl/evp.h>

#include "base/digest.hpp"
#include "base/text.hpp"

namespace vendarilo::updater {
namespace {

constexpr std::size_t key_size = 32;
constexpr std::size_t signature_size = 64;
// This tag and the next differ only in case: "Ed" is expected of the key and "ED" of the
// signature, so the comparison must stay case-sensitive.
constexpr std::string_view key_algorithm = "Ed";
constexpr std::string_view over_digest = "ED";
constexpr std::string_view untrusted_mark = "untrusted comment: ";
constexpr std::string_view comment_mark = "trusted comment: ";

/// What minisign itself allows for a comment.
constexpr std::size_t longest_comment_line = 1024;

/// The second line of a key file and of a signature file.
struct Tagged {
    std::string algorithm;
    std::string key_id;
    std::string bytes;
};

// A line past the end reads as empty, so a file that is cut short fails the checks on its lines.
// The carriage return is dropped so that files with Windows line ends are read too.
std::string_view line_of(std::string_view file, std::size_t index) {
    const auto lines = split(file, '\n');
    return index < lines.size() ? without_trailing(lines[index], '\r') : "";
}

std::optional<Tagged> read_tagged(std::string_view file, std::size_t size) {
    const auto decoded = from_base64(line_of(file, 1));
    // Two bytes of algorithm and eight of key id come first: a key must decode to 10 + 32 = 42
    // bytes, a signature to 10 + 64 = 74. The exact size also keeps the cuts below in range.
    if (!decoded || decoded->size() != 10 + size) return std::nullopt;
    return Tagged{decoded->substr(0, 2), decoded->substr(2, 8), decoded->substr(10)};
}

/// The untrusted comment is signed by nobody, so it must at least be a short line of plain text.
bool is_sane_comment_line(std::string_view line) {
    return line.starts_with(untrusted_mark) && line.size() <= longest_comment_line && is_utf8(line) &&
           std::ranges::none_of(code_points(line), is_control);
}

const unsigned char* raw(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

Result<std::string> blake2b_512(std::string_view data) {
    // `EVP_Digest` is not told how much room there is, so the string must already have the 64
    // bytes of a BLAKE2b-512 digest.
    std::string digest(64, '\0');
    auto* const out = reinterpret_cast<unsigned char*>(digest.data());
    if (EVP_Digest(data.data(), data.size(), out, nullptr, EVP_blake2b512(), nullptr) != 1) {
        return fail("The signature could not be checked.");
    }
    return digest;
}

// Ed25519 takes the whole message in one call and brings its own hash, hence the null digest. A
// key that OpenSSL refuses, or a failed allocation, counts as not signed.
bool ed25519_signed(std::string_view public_key, std::string_view signature, std::string_view message) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw(public_key), public_key.size()), &EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), raw(signature), signature.size(), raw(message), message.size()) == 1;
}

}  // namespace

Result<std::string> verify_minisign(std::string_view key_file, std::string_view signature_file, std::string_view data) {
    const auto key = read_tagged(key_file, key_size);
    if (!key || key->algorithm != key_algorithm) return fail("The update key is not valid.");

    // Only a signature over the digest: one over the data itself would pass a 64-byte digest, signed by us for some
    // package, off as a package of its own.
    const auto signature = read_tagged(signature_file, signature_size);
    const auto comment_line = line_of(signature_file, 2);
    const auto comment_signature = from_base64(line_of(signature_file, 3));
    if (!signature || signature->algorithm != over_digest || !is_sane_comment_line(line_of(signature_file, 0)) ||
        !comment_line.starts_with(comment_mark) || !comment_signature) {
        return fail("The signature is not valid.");
    }
    // The key id is only a label and proves nothing; comparing it gives a clearer message than a
    // failed signature would.
    if (signature->key_id != key->key_id) return fail("The package was signed with another key.");

    std::string comment(comment_line.substr(comment_mark.size()));
    // The first signature covers the package's digest. The second covers the 64 bytes of the first
    // followed by the comment without its mark, so a comment cannot be moved over from another
    // package's signature.
    if (!ed25519_signed(key->bytes, signature->bytes, TRY(blake2b_512(data))) ||
        !ed25519_signed(key->bytes, *comment_signature, signature->bytes + comment)) {
        return fail("The package does not match its signature.");
    }
    return comment;
}

}  // namespace vendarilo::updater
