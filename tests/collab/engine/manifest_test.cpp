/*
 * Parses manifests from JSON text and judges them by the text they are written back as, by the
 * fault named when one is refused, and by the release that `release_of` finds in a version string.
 * Nothing here touches the disk or runs an engine.
 */
#include "collab/engine/manifest.hpp"

#include "tests/support/expect.hpp"

namespace vendarilo::collab::engine {
namespace {

using test::failure_of;
using test::must;

// Known fields come out in a fixed order, then unknown top-level keys sorted by name. The repeated
// `zeta` keeps its last value, while the unknown `dropped` inside `set` is lost. A file may also
// be given as a list of its fields in order.
TEST(Manifest, KeepsUnknownTopLevelKeysAndFillsInTheRest) {
    const auto manifest = must(parse_as<Manifest>(R"({
        "zeta": 1, "alpha": {"b": 1, "a": 2}, "zeta": [true], "live": {}, "schema": 3,
        "set": {"path": "S.als", "sha256": "aa", "size": 1, "dropped": 0},
        "files": [{"path": "a", "sha256": "bb", "size": 2}, ["b", "cc", 3, "sample"]],
        "missing": [{"path": "gone"}]})"));

    EXPECT_EQ(json_text(manifest),
              R"({"schema":3,"set":{"path":"S.als","sha256":"aa","size":1},)"
              R"("live":{"creator":"","minor":null,"release":""},)"
              R"("files":[{"path":"a","sha256":"bb","size":2},{"path":"b","sha256":"cc","size":3,"kind":"sample"}],)"
              R"("factory":[],"plugins":[],"missing":[{"path":"gone","used_by":""}],"tracks":[],)"
              R"("alpha":{"a":2,"b":1},"zeta":[true]})");
}

TEST(Manifest, NamesWhatIsWrongWithIt) {
    const std::string set = R"("set":{"path":"S.als","sha256":"aa","size":1})";
    // A wrong type is reported even where `schema` is missing too, as in the fifth case.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"live":{}})", "missing field `schema`"},
        {R"({"schema":1,"live":{},"live":{},)" + set + "}", "duplicate field `live`"},
        {R"({"schema":-1,"live":{},)" + set + "}", "`schema`"},
        {R"({"schema":1,"files":null,"live":{},)" + set + "}", "`files`"},
        {R"({"files":null,"live":{},)" + set + "}", "invalid type: null, expected a list in `files`"},
        {R"({"schema":1,"live":{},"set":["S.als","aa",1,"more"]})", "`set`"},
        {R"([1,["S.als","aa",1],{}])", "expected an object"},
    };
    for (const auto& [text, fault] : cases)
        EXPECT_THAT(failure_of(parse_as<Manifest>(text)), testing::HasSubstr(fault));
}

TEST(Manifest, FindsTheReleaseInAVersionText) {
    // A release is digits, one dot, digits. In "v1x2.05" the 1 is followed by no dot, so the
    // search goes on and gives "2.05", with its zero kept.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"Ableton Live 12.1.5", "12.1"},
        {"11.3b7", "11.3"},
        {"v1x2.05", "2.05"},
        {"1..2.3", "2.3"},
        {"Live 12", {}},
        {"12.", {}},
        {"", {}},
    };
    for (const auto& [text, release] : cases) EXPECT_EQ(release_of(text), release) << text;

    // The release is read out of `creator` when `release` is empty, and a stated `release` wins
    // over it.
    EXPECT_EQ(Live{.creator = "Live 11.3.1"}.known_release(), "11.3");
    EXPECT_EQ((Live{.creator = "Live 11.3.1", .release = "12.0"}.known_release()), "12.0");
}

}  // namespace
}  // namespace vendarilo::collab::engine
