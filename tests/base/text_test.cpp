/*
 * Checks the helpers for UTF-8 text, integers, times, digests, Base64 and URLs against fixed
 * inputs, many of them edge cases where a bytewise or lenient version would go wrong.
 */
#include "base/text.hpp"

#include "base/digest.hpp"
#include "base/time.hpp"
#include "base/url.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {
namespace {

TEST(Text, InvalidSequencesBecomeOneReplacementEach) {
    // A sequence that is cut off, such as f0 9f 8e, becomes one mark. c0 can begin no character,
    // and ed cannot be followed by a0, so there each byte gets a mark of its own.
    const std::pair<std::string, std::string> cases[] = {
        {"Bäume 🎹", "Bäume 🎹"},
        {"a\xff-", "a\uFFFD-"},
        {"cut \xf0\x9f\x8e", "cut \uFFFD"},
        {"\xc0\xaf", "\uFFFD\uFFFD"},
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(utf8_lossy(bytes), text);
        // Text is valid exactly when the replacement leaves it unchanged.
        EXPECT_EQ(is_utf8(bytes), bytes == text);
    }
}

TEST(Text, WorksOnCharactersRatherThanBytes) {
    EXPECT_EQ(trim("\u00a0\t a b\u3000\n"), "a b");
    EXPECT_EQ(trim(" \u2028 "), "");
    EXPECT_EQ(trim("voilà"), "voilà") << "the last byte alone would be a no-break space";
    // A lone a0 byte is not the no-break space, which is c2 a0 in UTF-8, so it stays.
    EXPECT_EQ(trim("a \xa0"), "a \xa0");
    EXPECT_EQ(first_characters("ä🎹z", 2), "ä🎹");
    // ä takes 2 bytes and the piano 4: a limit of 5 falls inside the piano and cuts back to 2,
    // while 6 just fits.
    EXPECT_EQ(first_bytes("ä🎹z", 5), "ä");
    EXPECT_EQ(first_bytes("ä🎹z", 6), "ä🎹");
    EXPECT_EQ(first_bytes("a\xff\xff.", 2), "a\xff") << "a byte that begins no character counts as one";
    EXPECT_EQ(to_lower("ÄB"), "äb");
    EXPECT_EQ(ascii_upper("äb_z{"), "äB_Z{");
}

TEST(Text, AnIntegerIsTheWholeTextAndFitsItsType) {
    EXPECT_EQ(parse_integer<std::uint8_t>("255"), 255);
    for (const auto* const text : {"256", "-1", "+1", "1 ", "", "0x1"}) {
        EXPECT_EQ(parse_integer<std::uint8_t>(text), std::nullopt) << text;
    }
}

TEST(Time, IsWrittenInUtcAndNeverBefore1970) {
    // 42999 µs give 42 ms: the rest is cut off, not rounded.
    EXPECT_EQ(iso(WallTime(1709251199s + 42999us)), "2024-02-29T23:59:59.042Z");
    EXPECT_EQ(iso(WallTime(-1h)), "1970-01-01T00:00:00.000Z");
}

TEST(Digest, MatchesThePublishedValues) {
    EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // One, two and three bytes need two, one and no padding signs.
    for (const auto& [bytes, text] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}}) {
        EXPECT_EQ(base64(bytes), text);
        EXPECT_EQ(from_base64(text), bytes);
    }
    // Decoding is strict about padding, surrounding spaces and foreign characters.
    for (const auto* const text : {"Zg", "Z===", "Zg==Zg==", "  Zm9v  ", "Zm9*"}) {
        EXPECT_EQ(from_base64(text), std::nullopt) << text;
    }
}

TEST(Url, FindsTheHostThatWouldBeContacted) {
    EXPECT_TRUE(must(Url::parse("HTTP://LocalHost:8/a?b")).is_loopback());
    // What stands before the @ is user information; the host follows it.
    EXPECT_EQ(must(Url::parse("http://localhost@example.com")).host, "example.com");
    EXPECT_FALSE(must(Url::parse("http://localhost.example.com")).is_loopback());
    for (const auto* const address : {"", "/app", "example.com", "http://a:99999/", "http://a b/"}) {
        EXPECT_FALSE(Url::parse(address)) << address;
    }
}

TEST(Url, EncodesEverythingButUnreservedCharacters) {
    EXPECT_EQ(encode_query("/a b?c=ä&~-._+"), "%2Fa%20b%3Fc%3D%C3%A4%26~-._%2B");
    // %zz and the final %4 are no complete escapes and pass through unchanged.
    EXPECT_EQ(percent_decode("%2fa%zz%C3%A4%4"), "/a%zzä%4");
}

}  // namespace
}  // namespace vendarilo::test
