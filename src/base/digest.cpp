/*
 * Wraps OpenSSL's SHA-256, base64 and random generator in functions that take and return byte
 * strings. The digest functions throw when OpenSSL reports a failure, while decoding and random
 * bytes answer with nothing, so their callers have to test the result.
 */
#include "base/digest.hpp"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "base/text.hpp"
#include "base/time.hpp"

namespace vendarilo {
namespace {

unsigned char* raw(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

const unsigned char* raw(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

// OpenSSL's digest calls return 1 for success.
void require(int status) {
    if (status != 1) throw std::runtime_error("SHA-256 is not available");
}

// Writes the time with its lowest byte first, so a count of 0x0102 gives the bytes 02 01 and then
// zeros. A clock set before 1970 counts as zero.
std::string time_as_bytes(std::size_t count) {
    const Duration since_1970 = std::chrono::system_clock::now().time_since_epoch();
    auto nanoseconds = std::max<Duration::rep>(since_1970.count(), 0);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(nanoseconds & 0xFF);
        nanoseconds >>= 8;
    }
    return bytes;
}

}  // namespace

Sha256::Sha256() : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    // A context that could not be allocated becomes status 0, so it throws like any other failure.
    require(context_ ? EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) : 0);
}

void Sha256::add(std::string_view bytes) { require(EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size())); }

std::string Sha256::finish() {
    std::string digest(32, '\0');
    require(EVP_DigestFinal_ex(context_.get(), raw(digest), nullptr));
    return digest;
}

std::string sha256(std::string_view bytes) {
    Sha256 digest;
    digest.add(bytes);
    return digest.finish();
}

std::string hex(std::string_view bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (const char byte : bytes) {
        // A plain char may be negative and would then give an index outside the digits. As
        // unsigned, 0xAF is 175, which gives 10 and 15, or "af".
        const auto value = static_cast<unsigned char>(byte);
        text += digits[value / 16];
        text += digits[value % 16];
    }
    return text;
}

std::string base64(std::string_view bytes) {
    // Four characters for each group of three bytes begun, and one more for the zero that
    // EVP_EncodeBlock writes at the end. Four bytes need 9 here, and the resize cuts that to 8.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(static_cast<std::size_t>(EVP_EncodeBlock(raw(text), raw(bytes), static_cast<int>(bytes.size()))));
    return text;
}

std::optional<std::string> from_base64(std::string_view text) {
    const auto padding = text.size() - without_trailing(text, '=').size();
    if (text.size() % 4 != 0 || padding > 2) return std::nullopt;

    std::string bytes(text.size() / 4 * 3, '\0');
    if (EVP_DecodeBlock(raw(bytes), raw(text), static_cast<int>(text.size())) < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes. "TQ==" decodes to 3 bytes, and taking off the
    // 2 for padding leaves the one that was encoded.
    bytes.resize(bytes.size() - padding);
    // The library overlooks white space and misplaced padding.
    if (base64(bytes) != text) return std::nullopt;
    return bytes;
}

std::optional<std::string> random_bytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(raw(bytes), static_cast<int>(count)) != 1) return std::nullopt;
    return bytes;
}

std::string random_id() {
    constexpr std::size_t size = 16;
    const auto bytes = random_bytes(size);
    return hex(bytes ? *bytes : time_as_bytes(size));
}

}  // namespace vendarilo
