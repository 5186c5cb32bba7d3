/*
 * Compares what the shell serves with the files under the source's ui folder. Other assets must
 * match byte for byte. For an HTML page the test takes the nonce out of the answer and rebuilds
 * the whole expected page from the source, so any change to the policy shows as a difference.
 */
#include "shell/assets.hpp"

#include "base/digest.hpp"
#include "shell/asset_table.hpp"
#include "tests/support/build_folders.hpp"
#include "tests/support/expect.hpp"
#include "tests/support/temp_folder.hpp"

namespace vendarilo::test {
namespace {

// `before` must occur in the text. In "a[b]c" with "[" and "]", start is 2 and the result is "b".
std::string between(const std::string& text, std::string_view before, std::string_view after) {
    const auto start = text.find(before) + before.size();
    return text.substr(start, text.find(after, start) - start);
}

TEST(Assets, ServeEachFileAsItLiesInTheSourceAndAPageWithItsPolicy) {
    for (const auto& entry : asset_table()) {
        const auto source = content_of(source_folder() / "ui" / entry.key.substr(1));
        const auto served = must(serve_asset(entry.key)).body;
        if (!entry.key.ends_with(".html")) {
            EXPECT_TRUE(served == source) << entry.key;
            continue;
        }

        const auto nonce = between(served, "<style nonce=\"", "\"");
        const auto head = fmt::format(
            R"(<head><meta http-equiv="Content-Security-Policy" content="default-src 'self'; )"
            R"(script-src 'self' 'unsafe-inline' 'sha256-{}'; style-src 'self' 'unsafe-inline' 'nonce-{}'; )"
            R"(img-src 'self' data:; connect-src http: https:">)",
            base64(sha256(between(source, "<script>", "</script>"))), nonce);
        // The hash in `head` comes from the source's script, so the script has to be served
        // unchanged to match it.
        EXPECT_EQ(served, replace_all(replace_all(source, style_nonce_placeholder, nonce), "<head>", head));
        EXPECT_TRUE(parse_integer<std::uint64_t>(nonce)) << nonce;
        // A page asked for twice must differ, because each answer carries its own nonce.
        EXPECT_NE(must(serve_asset(entry.key)).body, served);
    }
}

TEST(Assets, KnowOnlyTheirOwnPaths) {
    EXPECT_EQ(must(serve_asset("/offline%2Ehtml")).media_type, "text/html");
    // The path is matched exactly once %2E is read as a dot: case and the leading slash count.
    for (const auto* const path : {"", "/", "/index.html", "offline.html", "/Offline.html", "/../ui/offline.html"}) {
        EXPECT_FALSE(serve_asset(path)) << path;
    }
}

}  // namespace
}  // namespace vendarilo::test
