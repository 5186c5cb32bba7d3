/*
 * Hashes files, moves them aside and caches hashes in a JSON file, all inside temporary folders.
 * The cache test follows one file through several cache objects, so what the first one saves is
 * what the next one loads. Its steps depend on the file's first modification time, which is taken
 * early and put back later.
 */
#include "collab/transfer/local_files.hpp"

#include "base/json_file.hpp"
#include "collab/transfer/hash_cache.hpp"
#include "tests/collab/service/service_fixture.hpp"

namespace vendarilo::test {
namespace {

using namespace collab::transfer;

TEST(LocalFiles, ADigestCoversTheWholeFile) {
    const TempFolder folder;
    put_file(folder / "a", std::string(1'000'000, 'a'));
    const auto digest = must(sha256_file(folder / "a"));
    EXPECT_EQ(digest.sha256, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    EXPECT_EQ(digest.size, 1'000'000U);

    EXPECT_EQ(failure_of(sha256_file(folder.path())),
              fmt::format("Could not read {}: Is a directory", folder.path().native()));
}

TEST(LocalFiles, KeepingAsideMovesTheFileOrSaysWhyNot) {
    const TempFolder folder;
    put_file(folder / "a", "mine");
    must(keep_aside(folder / "a", folder / "aside/deep/a"));
    EXPECT_THAT(files_below(folder.path()), testing::ElementsAre("aside/deep/a"));

    // The first move created "aside" as a folder, so a file cannot take that name now. The source
    // has to survive the failed move.
    put_file(folder / "b", "mine");
    EXPECT_THAT(failure_of(keep_aside(folder / "b", folder / "aside")),
                testing::StartsWith("Could not keep a copy of " + (folder / "b: ").native()));
    EXPECT_EQ(content_of(folder / "b"), "mine");
}

TEST(HashCaching, AFileIsReadAgainOnlyWhenItsStampChanged) {
    const TempFolder folder;
    const auto kick = folder / "kick.wav";
    const auto cache_file = folder / "hashes.json";
    put_file(cache_file, "damaged");
    put_file(kick, "kick");
    const auto modified = std::filesystem::last_write_time(kick);

    HashCache first(cache_file);
    // None of these three teaches the cache anything: the size is 5 instead of 4, the file is
    // absent, or the path is a folder. The folder gets its true size, so a wrong size cannot be
    // what refuses it.
    EXPECT_FALSE(first.matches(kick, digest_of("kick"), 5));
    EXPECT_FALSE(first.matches(folder / "none", digest_of(""), 0));
    EXPECT_FALSE(first.matches(folder.path(), digest_of(""), must(file_stamp(folder.path())).size));
    first.save();
    EXPECT_EQ(content_of(cache_file), "damaged") << "nothing was learnt";

    EXPECT_TRUE(first.matches(kick, digest_of("kick"), 4));
    first.save();
    const Json known{
        {"size", 4}, {"modified_ms", unix_millis(must(file_stamp(kick)).modified)}, {"sha256", digest_of("kick")}};
    EXPECT_EQ(must(read_json<Json>(cache_file)), (Json{{kick.native(), known}}));

    // Same length and same time as before, so the stamp still fits the saved entry. Matching the
    // digest of the old content shows that the file was not read.
    put_file(kick, "KICK");
    std::filesystem::last_write_time(kick, modified);
    HashCache second(cache_file);
    EXPECT_TRUE(second.matches(kick, digest_of("kick"), 4));

    std::filesystem::last_write_time(kick, modified + 1s);
    EXPECT_FALSE(second.matches(kick, digest_of("kick"), 4));
    EXPECT_TRUE(second.matches(kick, digest_of("KICK"), 4));

    // A file that names a path twice was not written by the cache, and nothing in it is trusted.
    std::filesystem::last_write_time(kick, modified);
    // The doubled braces are fmt's escapes. The stamp equals the one in the entry again, so using
    // either copy of it would give true.
    put_file(cache_file, fmt::format(R"({{"{0}": {1}, "{0}": {1}}})", kick.native(), json_text(known)));
    EXPECT_FALSE(HashCache(cache_file).matches(kick, digest_of("kick"), 4));
}

}  // namespace
}  // namespace vendarilo::test
