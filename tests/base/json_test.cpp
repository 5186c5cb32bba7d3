/*
 * Checks the way from JSON text to records and back, and the wording of each fault. A record lists
 * its members in json_fields, and that one list serves parsing as well as writing. The parser
 * tests cover the text alone, the record tests the fields, and the file tests add the disk, where
 * the kind of a failure decides whether a file may be changed.
 */
#include "base/json_file.hpp"
#include "tests/support/expect.hpp"
#include "tests/support/temp_folder.hpp"

namespace vendarilo::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

struct Track {
    std::string name;
    // Kept when the field is absent. The type limits the range to 0 to 255, so 256 is refused and
    // not wrapped to 0.
    std::uint8_t colour = 7;

    static auto json_fields() {
        return fields(field("name", &Track::name), field("colour", &Track::colour).or_default());
    }
};

struct Song {
    std::vector<Track> tracks;
    std::optional<Path> folder;
    std::map<std::string, double> levels;
    Json extra;

    // Only the tracks must be present. A missing folder is written as null, empty levels are
    // written as {}, and an empty extra is left out.
    static auto json_fields() {
        return fields(field("tracks", &Song::tracks), field("folder", &Song::folder),
                      field("levels", &Song::levels).or_default(), field("extra", &Song::extra).omit_empty());
    }
};

// A depth of 2 gives "[[]]".
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonParser, RefusesAllButOneWellFormedValueWithoutQuotingTheInput) {
    EXPECT_TRUE(parse_json(nested(128)));
    // Bytes are counted from 1. In the case with "secret", the quote and six letters fill bytes 1
    // to 7, so the fault is at byte 8; the message gives that place and none of the text.
    const std::pair<std::string, std::string> cases[] = {
        {nested(129), "nested more than 128 deep"},          {nested(100'000), "nested more than 128 deep"},
        {"", "unexpected end of input at byte 1"},           {"{} {}", "trailing characters at byte 4"},
        {std::string("{}\0x", 4), "invalid JSON at byte 3"}, {"\"secret\xff\"", "invalid JSON at byte 8"},
        {"1e999", "number out of range at byte 5"},          {"\xEF\xBB\xBF{}", "invalid JSON at byte 1"},
        {" \xEF\xBB\xBF{}", "invalid JSON at byte 2"},
    };
    for (const auto& [text, fault] : cases) EXPECT_EQ(failure_of(parse_json(text)), fault);
}

TEST(JsonRecord, KeepsItsOwnOrderAndSortsFreeFormKeys) {
    // The input puts extra first and holds an unknown field x. The output follows the record's own
    // order, drops x and sorts the keys inside extra.
    const auto song = must(parse_as<Song>(R"({"extra": {"b": [], "a": "ä\n"}, "tracks": [{"name": "Bass"}], "x": 1})"));

    EXPECT_EQ(must(serialize(song, JsonStyle::Pretty)), R"({
  "tracks": [
    {
      "name": "Bass",
      "colour": 7
    }
  ],
  "folder": null,
  "levels": {},
  "extra": {
    "a": "ä\n",
    "b": []
  }
})");
    // A level is a double, so the whole number 1 is written as 1.0 and keeps its type in the text.
    EXPECT_EQ(json_text(Song{.levels = {{"main", 1}}}), R"({"tracks":[],"folder":null,"levels":{"main":1.0}})");
}

TEST(JsonRecord, OfSeveralShapesIsWrittenAsTheOneItHoldsAndCanBeWrittenInKeyOrder) {
    using Either = std::variant<Track, Song>;
    // Nothing in the text says which alternative was held; the record stands there as if it were
    // alone.
    EXPECT_EQ(json_text(Either{Track{"Bass"}}), R"({"name":"Bass","colour":7})");
    EXPECT_EQ(json_text(std::vector<Either>{Song{}, Track{"Keys", 2}}),
              R"([{"tracks":[],"folder":null,"levels":{}},{"name":"Keys","colour":2}])");
    // The sorting reaches nested records too: colour comes before name inside the track.
    EXPECT_EQ(json_text(InKeyOrder<Either>{Song{.tracks = {{"Bass"}}}}),
              R"({"folder":null,"levels":{},"tracks":[{"colour":7,"name":"Bass"}]})");
}

TEST(JsonRecord, NamesTheFirstFault) {
    // The first field at fault is named, followed by those around it. In the last case the doubled
    // keys are an unknown field and free-form content, neither of which counts as a fault.
    const std::pair<std::string, std::string> cases[] = {
        {R"({})", "missing field `tracks`"},
        {R"([])", "invalid type: array, expected an object"},
        {R"({"tracks": null})", "invalid type: null, expected a list in `tracks`"},
        {R"({"tracks": [{"name": "a", "colour": 256}]})", "expected a whole number in range in `colour` in `tracks`"},
        {R"({"tracks": [{"name": "a", "colour": 1.0}]})", "expected a whole number in range"},
        {R"({"tracks": [{"name": "a"}, {"name": "b", "name": "c"}]})", "duplicate field `name`"},
        {R"({"tracks": [], "x": 1, "x": 2, "extra": {"tracks": 1, "tracks": 2}})", "(succeeded)"},
    };
    for (const auto& [text, fault] : cases) EXPECT_THAT(failure_of(parse_as<Song>(text)), HasSubstr(fault)) << text;
}

TEST(JsonRecord, AMapOfUniqueKeysRefusesOneGivenTwiceWhereAPlainMapKeepsTheLast) {
    constexpr std::string_view text = R"({"a": 1, "b": 2, "a": 3})";
    EXPECT_EQ(failure_of(parse_as<UniqueKeyMap<std::string, int>>(text)), "duplicate field `a`");
    EXPECT_EQ(must(parse_as<std::map<std::string, int>>(text)), (std::map<std::string, int>{{"a", 3}, {"b", 2}}));
}

TEST(JsonValue, OfAnyShapeCanBeLookedInto) {
    // The third number is the largest unsigned value of 64 bits, too large for a signed one. The
    // fourth is whole in value but written as a fraction.
    const auto value = json(R"({"a": [5, -5, 18446744073709551615, 1.0]})");
    const auto& list = member(value, "a");

    // The list has no member b, and each further step into nothing gives nothing, so a chain needs
    // no check on the way.
    EXPECT_EQ(text_of(member(element(member(list, "b"), 3), "c")), std::nullopt);
    EXPECT_EQ(integer_of(element(list, 0)), 5);
    EXPECT_EQ(unsigned_of(element(list, 1)), std::nullopt);
    EXPECT_EQ(integer_of(element(list, 2)), std::nullopt);
    EXPECT_EQ(integer_of(element(list, 3)), std::nullopt);
    EXPECT_THAT(elements(value), testing::IsEmpty());
}

TEST(JsonFile, TellsMissingDamagedAndUnreadableApart) {
    const TempFolder folder;
    const auto file = folder / "a/b/song.json";
    // Checks the file as it stands at the moment of the call, so the steps below depend on their
    // order.
    const auto expect_failure = [&](ReadError::Kind kind, const std::string& start) {
        const auto song = read_json<Song>(file);
        ASSERT_FALSE(song);
        EXPECT_EQ(song.error().kind, kind);
        EXPECT_THAT(song.error().message, StartsWith(start));
        // A missing or damaged file still gives a value to change, but an unreadable one does not:
        // it may hold good content that a later write would replace.
        EXPECT_EQ(read_json_to_change<Song>(file).has_value(), kind != ReadError::Kind::Unreadable);
    };

    expect_failure(ReadError::Kind::Missing, "Could not read " + file.native() + ": ");
    put_file(file, "{");
    expect_failure(ReadError::Kind::Damaged, file.native() + " is damaged: ");
    // This byte can never occur in UTF-8. The file counts as damaged, although the sentence speaks
    // of reading.
    put_file(file, "\xff");
    expect_failure(ReadError::Kind::Damaged, "Could not read ");
    const UnreadableFile unreadable(file);
    expect_failure(ReadError::Kind::Unreadable, "Could not read ");
}

TEST(JsonFile, APathThatIsNotTextIsRefusedRatherThanStoredAltered) {
    const TempFolder folder;
    // The path holds a byte that JSON text cannot carry. The write must fail before it creates
    // anything, a temporary file included.
    EXPECT_FALSE(write_json(folder / "song.json", Song{.folder = "/a\xff"}));
    EXPECT_THAT(files_below(folder.path()), testing::IsEmpty());
}

}  // namespace
}  // namespace vendarilo::test
