/*
 * Writes toy sets into a computer's home, runs the engine's commands on them through `Client`, and
 * reads back both the answers and the files. `EngineControl` works on that same home: before a
 * call it declares plugins and packs missing or orders a failure, and afterwards it lists the
 * calls that were made. One call's result often feeds the next, as when a manifest from packing is
 * saved for the machine check.
 */
#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/engine/client.hpp"
#include "standins/engine/engine_control.hpp"
#include "standins/engine/toy_set.hpp"
#include "tests/support/computer.hpp"

// The flows are judged by what the stand-in engine does, so it is held to account here, through the real client.
namespace vendarilo::collab::engine {
namespace {

using standin::ToySet;
using test::failure_of;
using test::json;
using test::must;
using testing::ElementsAre;
using testing::HasSubstr;

class StandInEngine : public testing::Test {
protected:
    // The name may hold folders, as in "old/Song.als", and the full path comes back for use in
    // client calls.
    Path put(const Path& name, const ToySet& set) const {
        must(set.write(computer.home / name));
        return computer.home / name;
    }

    // The file names are fixed, so a second call in the same test writes over the first three
    // sets.
    Sides sides(const ToySet& base, const ToySet& mine, const ToySet& theirs) const {
        return {put("base.als", base), put("mine.als", mine), put("theirs.als", theirs)};
    }

    // Must stay the first member, because the client, the control and `out` are all built from it.
    test::Computer computer;
    Client& client = computer.own<Client>(computer.app);
    const standin::EngineControl control{computer.home.path()};
    const Path out = computer.home / "out.als";
};

TEST_F(StandInEngine, MergesByTrackAndAsksWhereBothSidesChanged) {
    // Against the base, Bass is changed by mine alone and Drums by both. Pad is removed by theirs,
    // Lead is removed by mine but changed by theirs, and Voice and Keys are each added by one
    // side.
    const auto three = sides({{{"Bass", "0"}, {"Drums", "0"}, {"Pad", "0"}, {"Lead", "0"}}},
                             {{{"Bass", "mine"}, {"Drums", "mine"}, {"Pad", "0"}, {"Voice", "mine"}}},
                             {{{"Bass", "0"}, {"Drums", "theirs"}, {"Lead", "theirs"}, {"Keys", "theirs"}}});
    const auto asked = must(client.merge(three, out, "Bob"));
    ASSERT_TRUE(asked.as<Merge::NeedsChoice>());
    // Drums and Lead are the two, since removing a track that the other side changed needs a
    // choice as well.
    EXPECT_EQ(asked.as<Merge::NeedsChoice>()->conflicts.size(), 2);
    // Nothing may be written while a choice is open.
    EXPECT_FALSE(path_exists(out));

    test::put_file(computer.home / "choices.json", R"({"Drums":"theirs","Lead":"mine"})");
    const auto merged = must(client.merge(three, out, "Bob", computer.home / "choices.json"));
    ASSERT_TRUE(merged.as<Merge::Merged>());
    // The lines tell what the other side brought in. Lead was answered with mine, so it stays
    // removed and gets no line.
    EXPECT_THAT(merged.as<Merge::Merged>()->lines,
                ElementsAre("Bob changed Drums", "Bob removed Pad", "Bob added Keys"));
    EXPECT_EQ(must(ToySet::read(out)).outline(), "Bass: mine, Drums: theirs, Voice: mine, Keys: theirs");
}

TEST_F(StandInEngine, PackingCollectsSamplesAndKeepsTheFingerprint) {
    test::put_file(computer.home / "old/Samples/kick.wav", "kick");
    test::put_file(computer.home / "far/hat.wav", "hat");
    // One sample lies beside the set, one elsewhere under an absolute path, and one does not
    // exist.
    const auto set = put("old/Song.als", {{{.name = "Drums",
                                            .samples = {"Samples/kick.wav", computer.home / "far/hat.wav", "gone.wav"},
                                            .plugins = {{"Synth"}, {"Echo"}},
                                            .packs = {"Strings"}}}});

    const auto manifest = must(client.pack(set, computer.home / "new", out)).manifest;
    // The sample from outside is collected under Imported, while the one beside the set keeps its
    // relative path.
    EXPECT_THAT(test::files_below(computer.home / "new"), ElementsAre("Samples/Imported/hat.wav", "Samples/kick.wav"));
    EXPECT_EQ(manifest.files.size(), 2);
    EXPECT_EQ(as_json(manifest.missing), json(R"([{"path":"gone.wav","used_by":"Drums"}])"));
    EXPECT_EQ(manifest.set.size, test::content_of(out).size());
    // Packing rewrites where a sample is found, which must not count as a change to the music.
    EXPECT_EQ(must(client.fingerprint(out)).set_fp, must(client.fingerprint(set)).set_fp);

    must(write_json(computer.home / "manifest.json", manifest));
    // "Unused" is missing from the computer but not used by the set, so the check must not report
    // it.
    must(control.set_missing_plugins({"Echo", "Unused"}));
    must(control.set_missing_packs({"Strings"}));
    EXPECT_EQ(as_json(must(client.machine_check(computer.home / "manifest.json"))), json(R"({
        "factory_missing": [{"pack": "Strings"}],
        "plugins_missing": [{"name": "Echo", "format": "VST3", "reason": "not installed"}]})"));
}

TEST_F(StandInEngine, CarriesPluginDataAndRemembersWhatIsStale) {
    const auto with = [](const char* synth, const char* echo) {
        return ToySet{{{.name = "Lead", .plugins = {{"Synth", synth}, {"Echo", echo}}}}};
    };
    const auto lists = computer.home.path();
    // Synth was changed by theirs alone, Echo by both sides.
    const auto three = sides(with("old", "old"), with("old", "mine"), with("new", "theirs"));
    EXPECT_EQ(must(client.losses(three, lists, {}, {})).lost.size(), 2);

    const auto carried = must(client.carry(three, out, lists, {}, {}));
    // Synth's new data can be carried because mine had left it alone. Echo keeps mine, so their
    // data for it is what is lost.
    EXPECT_EQ(must(ToySet::read(out)).tracks, with("new", "mine").tracks);
    ASSERT_EQ(carried.lost.size(), 1);
    EXPECT_EQ(carried.lost[0].device, "Echo");

    // Here theirs equals the base, so the comparison itself finds no loss. The single losses below
    // come from what the caller passes in: first the stale list of the earlier carry, then a
    // plugin reported as not installed.
    const auto later = sides(with("new", "mine"), with("old", "mine"), with("new", "mine"));
    EXPECT_EQ(must(client.losses(later, lists, {}, {})).lost.size(), 0);
    EXPECT_EQ(must(client.losses(later, lists, {}, carried.stale)).lost.size(), 1);
    EXPECT_EQ(must(client.losses(later, lists, {{"Synth", "VST3", "not installed"}}, {})).lost.size(), 1);
}

TEST_F(StandInEngine, ListsFrozenClipsAndFailsWhenToldTo) {
    const auto set = put("Song.als", {{{"Bass"}, {.name = "Lead", .frozen = {{.file = "Freeze/a.wav", .at = 8}}}}});
    // Calls are counted from one, so `frozen` succeeds, the first `fingerprint` fails and the
    // second works again.
    must(control.fail_call(2));
    const auto clips = must(client.frozen(set, 1)).clips;
    ASSERT_EQ(clips.size(), 1);
    // The clip's file was given relative to the set and comes back as a full path.
    EXPECT_EQ(clips[0].file, computer.home / "Freeze/a.wav");
    EXPECT_EQ(clips[0].at, 8);

    EXPECT_EQ(failure_of(client.fingerprint(set)), "The set engine could not do this: it was told to fail");
    EXPECT_TRUE(client.fingerprint(set));
    // The failed call is listed like the others.
    EXPECT_THAT(control.calls(), ElementsAre("frozen", "fingerprint", "fingerprint"));
}

TEST_F(StandInEngine, LeavesRealSetsAlone) {
    // These few bytes are the whole file, and they are enough for the engine to refuse it before
    // writing `out`.
    test::put_file(computer.home / "Real.als", "\x1f\x8b\x08");
    EXPECT_THAT(failure_of(client.pack(computer.home / "Real.als", computer.home.path(), out)),
                HasSubstr("is a real Live set"));
    EXPECT_FALSE(path_exists(out));
}

}  // namespace
}  // namespace vendarilo::collab::engine
