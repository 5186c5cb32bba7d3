#include "base/files.hpp"
#include "base/json.hpp"
#include "collab/flows/create.hpp"
#include "collab/flows/open.hpp"
#include "collab/flows/reviews.hpp"
#include "collab/store/registry.hpp"
#include "tests/collab/crash/sudden_end.hpp"
#include "tests/collab/live_session/live_studio.hpp"
#include "tests/collab/sweep/trial.hpp"

// Ends the application abruptly at each moment of a flow in turn, starts it again on the same disk, takes the
// musician's next step, and then looks whether any work was lost.
namespace vendarilo::test {
namespace {

/// The names that a person sees in the folder.
std::vector<std::string> folders_in(const Path& root) {
    std::vector<std::string> names;
    for (const auto& item : must(folder_items(root))) {
        if (!item.filename().native().starts_with('.')) names.push_back(path_text(item.filename()));
    }
    return names;
}

/// One musician's flow, set up anew for each moment at which it is ended.
class Scene {
public:
    virtual ~Scene() = default;

    /// What the flow was doing when it ended; empty when it ran to its end.
    std::string end_flow_at(int nth, Ending ending) {
        ending_ = ending;
        person().stand_aside();
        return end_suddenly(service(), person().home.path(), nth, ending, [this] {
            person().forget_other_threads();
            run_flow();
        });
    }

    /// A power cut ends Live too, and the musician opens the project's set in it again.
    void start_again() {
        person().restart();
        if (ending_ == Ending::PowerCut) open_in_live_again();
    }

    /// Each record of the copy, and the list of projects, is whole JSON.
    void expect_every_record_to_read() {
        const auto registry = collab::registry(person().app);
        EXPECT_TRUE(parse_json(content_of(registry))) << path_text(registry);
        const auto meta = collab::meta_dir(person().folder());
        for (const auto& name : files_below(meta)) {
            if (!name.ends_with(".json") && !name.ends_with(".note")) continue;
            // The application runs again, and may have removed a record since the folder was listed.
            const auto text = read_file(meta / name);
            if (!text && text.error().missing()) continue;
            EXPECT_TRUE(text && parse_json(*text)) << name;
        }
    }

    virtual void expect_nothing_lost(const std::string& struck) = 0;

protected:
    Ending ending() const { return ending_; }
    virtual void open_in_live_again() { must(person().live.load(person().set_path())); }
    virtual standin::Service& service() = 0;
    virtual Musician& person() = 0;
    virtual void run_flow() = 0;

private:
    Ending ending_ = Ending::Kill;
};

/// The flows of the sweep of troubles, and its look at the work.
template <Flow flow, bool in_place = false>
class Swept final : public Trial, public Scene {
public:
    Swept() : Trial(flow, in_place) {}

    void expect_nothing_lost(const std::string& /*struck*/) override {
        expect_every_record_to_read();
        Trial::expect_nothing_lost();
    }

private:
    standin::Service& service() override { return Trial::service; }
    Musician& person() override { return bob; }
    void run_flow() override { Trial::run_flow(); }
};

/// Ann and Bob both changed the bass, and Bob answers that his is to stay.
class Resolving final : public Merging, public Scene {
public:
    Resolving() {
        start_project();
        ann.live.edit_track("Keys", "ann");
        publish(ann, "Bass", "ann");
        bob.save("Bass", "bob");
        merge_id_ = must(text_of(member(must(get_changes(bob)), "mergeId")));
    }

    /// Bob asks for the changes again, if need be, and answers again.
    void expect_nothing_lost(const std::string& /*struck*/) override {
        expect_every_record_to_read();
        const auto got = must(get_changes(bob));
        if (got.contains("conflicts")) must(resolve(bob, must(text_of(member(got, "mergeId"))), keep_mine_));
        must(share(bob));
        EXPECT_EQ(set_of(head()).outline(), "Bass: bob, Drums: four, Keys: ann");
    }

private:
    void TestBody() override {}
    standin::Service& service() override { return Merging::service; }
    Musician& person() override { return bob; }
    void run_flow() override { std::ignore = resolve(bob, merge_id_, keep_mine_); }

    std::string merge_id_;
    const Json keep_mine_ = json(R"({"Bass":"mine"})");
};

/// Bob has sent his voice for review, Ann has listened to it and accepts it.
class Accepting final : public Merging, public Scene {
public:
    Accepting() {
        start_project();
        Merging::service.set_review_flow(project, true);
        record(bob, "Voice", "Samples/voice.wav");
        review_ = must(bob.run([&] { return collab::flows::send_for_review(bob.collab, project, ""); })).review_id;
        must(listen());
    }

    /// Ann listens and accepts again, unless the review was closed by the accept that ended.
    void expect_nothing_lost(const std::string& /*struck*/) override {
        expect_every_record_to_read();
        if (const auto listened = listen()) {
            must(accept());
        } else {
            EXPECT_THAT(listened.error(), testing::AnyOf("This review is no longer open.", "This review is closed."));
        }
        for (auto* const who : {&ann, &bob}) {
            must(get_changes(*who));
            EXPECT_EQ(who->set().outline(), "Bass: C G, Drums: four, Voice: take");
        }
        EXPECT_EQ(set_of(head()).outline(), "Bass: C G, Drums: four, Voice: take");
    }

private:
    void TestBody() override {}
    standin::Service& service() override { return Merging::service; }
    Musician& person() override { return ann; }
    void run_flow() override { std::ignore = accept(); }

    Result<Json> listen() {
        return as_page_json(ann.run([&] { return collab::flows::review_open(ann.collab, project, review_); }));
    }
    Result<Json> accept() {
        return as_page_json(ann.run([&] { return collab::flows::review_accept(ann.collab, project, review_, ""); }));
    }

    std::string review_;
};

/// Bob, with unshared work in his copy, opens the first version while main has moved on.
class OpeningAVersion final : public Merging, public Scene {
public:
    OpeningAVersion() {
        start_project();
        first_ = head().id;
        auto later = song();
        later.track("Bass").notes = "later";
        seed_version(ann, later);
        bob.save("Drums", "bob");
    }

    /// Bob opens the version again, and then goes back to his copy and shares.
    void expect_nothing_lost(const std::string& /*struck*/) override {
        expect_every_record_to_read();
        EXPECT_EQ(must(open_version()), json(R"({"opened": true})"));
        EXPECT_EQ(bob.live.set().outline(), song().outline());

        must(bob.live.load(bob.set_path()));
        EXPECT_FALSE(must(get_changes(bob)).contains("conflicts"));
        must(share(bob));
        EXPECT_EQ(set_of(head()).outline(), "Bass: later, Drums: bob");
    }

private:
    void TestBody() override {}
    standin::Service& service() override { return Merging::service; }
    Musician& person() override { return bob; }
    void run_flow() override { std::ignore = open_version(); }

    Result<Json> open_version() {
        return as_page_json(bob.run([&] { return collab::flows::open_version(bob.collab, project, first_); }));
    }

    std::string first_;
};

/// Bob opens the project, of which he has no copy yet.
class OpeningANewCopy final : public Merging, public Scene {
public:
    OpeningANewCopy() { seed_project(); }

    /// Bob opens it again, finds one whole copy, and shares from it.
    void expect_nothing_lost(const std::string& /*struck*/) override {
        EXPECT_EQ(member(must(open()), "opened"), true);
        expect_every_record_to_read();
        EXPECT_EQ(folders_in(collab::projects_root(bob.app)), std::vector<std::string>{"Demo"});
        EXPECT_EQ(bob.live.set_path(), bob.set_path());
        EXPECT_EQ(bob.set().outline(), song().outline());
        EXPECT_EQ(content_of(bob.folder() / "Samples/kick.wav"), "the kick");

        bob.save("Drums", "bob");
        EXPECT_TRUE(must(share(bob)).contains("versionId"));
        EXPECT_EQ(set_of(head()).outline(), "Bass: C G, Drums: bob");
    }

private:
    void TestBody() override {}
    /// Opening again opens the set.
    void open_in_live_again() override {}
    standin::Service& service() override { return Merging::service; }
    Musician& person() override { return bob; }
    void run_flow() override { std::ignore = open(); }

    Result<Json> open() {
        return as_page_json(bob.run([&] { return collab::flows::open(bob.collab, project, true); }));
    }
};

/// Ann and Bob have both changed the kick, and Bob gets her changes: hers comes in, and his is set aside.
class SampleClash final : public Merging, public Scene {
public:
    SampleClash() {
        start_project();
        auto anns = song();
        anns.track("Bass").notes = "ann";
        seed_version(ann, anns, {{"Samples/kick.wav", "Ann's kick"}});
        put_file(bob.folder() / "Samples/kick.wav", "Bob's kick");
        bob.save("Drums", "bob");
    }

    /// Bob gets the changes again, if need be, and shares. The head has Ann's kick, and Bob still has his.
    void expect_nothing_lost(const std::string& /*struck*/) override {
        expect_every_record_to_read();
        EXPECT_FALSE(must(get_changes(bob)).contains("conflicts"));
        must(share(bob));
        EXPECT_EQ(set_of(head()).outline(), "Bass: ann, Drums: bob");
        EXPECT_EQ(files_of_head(), (Files{{"Samples/kick.wav", "Ann's kick"}}));
        EXPECT_EQ(content_of(bob.folder() / "Samples/kick.wav"), "Ann's kick");
        EXPECT_THAT(contents_below(bob.folder()), testing::Contains("Bob's kick"));
    }

private:
    void TestBody() override {}
    standin::Service& service() override { return Merging::service; }
    Musician& person() override { return bob; }
    void run_flow() override { std::ignore = get_changes(bob); }

    static std::vector<std::string> contents_below(const Path& folder) {
        std::vector<std::string> contents;
        for (const auto& name : files_below(folder)) contents.push_back(content_of(folder / name));
        return contents;
    }
};

/// Ann turns a set on her desktop into a project.
class Creating final : public Studio, public Scene {
public:
    Creating() {
        must(song().write(original_));
        put_file(ann.home / "Desktop/Samples/kick.wav", "the kick");
    }

    /// Ann tries again. The chosen set stays as it was, and the project holds it. Unless the first try's project id
    /// never reached the disk, that is the first try's project.
    void expect_nothing_lost(const std::string& struck) override {
        EXPECT_EQ(content_of(original_), song().text());
        project = must(text_of(member(must(create()), "projectId")));
        expect_every_record_to_read();
        EXPECT_EQ(set_of(head()).outline(), song().outline());
        EXPECT_EQ(ann.live.set_path(), ann.set_path());
        EXPECT_EQ(content_of(collab::base_set_file(ann.folder())), Studio::service.project(project).set_of(head()));

        // A creation that ran to its end is followed by a second one of the same name, which is meant to make another
        // project. After a power cut, a rename lasts only once its folder has been flushed.
        const bool id_was_lost = struck.empty() || struck == "at POST /api/collab/projects" ||
                                 ((struck.starts_with("before renaming") || ending() == Ending::PowerCut) &&
                                  struck.ends_with("half-made.json"));
        if (!id_was_lost) EXPECT_EQ(Studio::service.project_ids(), std::vector{project});
        // A half-made folder is taken up again.
        const std::vector<std::string> folders{"Tune", "Tune (2)"};
        EXPECT_EQ(folders_in(collab::projects_root(ann.app)),
                  std::vector(folders.begin(), folders.begin() + (struck.empty() ? 2 : 1)));
    }

private:
    void TestBody() override {}
    /// Making the project again opens its set.
    void open_in_live_again() override {}
    standin::Service& service() override { return Studio::service; }
    Musician& person() override { return ann; }
    void run_flow() override { std::ignore = create(); }

    Result<Json> create() {
        return as_page_json(ann.run([&] { return collab::flows::create(ann.collab, original_, "Tune", false); }));
    }

    Path original_ = ann.home / "Desktop/Idea.als";
};

/// Which way Ann's join switches her copy.
enum class Way {
    /// Bob's live session works from the first version, while Ann's keys and her new kick went into main after it. The
    /// switch replaces her set; the application cannot hear Live while it runs in the child, so it gives up on the
    /// load, and Live holds the old set until the application asks it again after its restart.
    BackOverKeys,
    /// The same, but Ann's version brought only the kick: her set already is the older version's, and only the files
    /// and the base change.
    BackToTheSameSet,
    /// Bob's session works from his newer version, with his pads and kick: Ann's untouched set and kick make way for
    /// his, and Live holds her old set until the application asks it again after its restart.
    Forward,
};

/// Ann's join sets a kick aside for the version's as it switches her copy.
template <Way way>
class SwitchingSets final : public LiveStudio, public Scene {
public:
    SwitchingSets() {
        start_project();
        switch (way) {
            case Way::BackOverKeys:
                go_live(bob);
                put_file(ann.folder() / "Samples/kick.wav", "Ann's kick");
                ann.save("Keys", "Am");
                share(ann);
                ann.live.faults.lock()->ignores_opens = true;
                break;
            case Way::BackToTheSameSet:
                go_live(bob);
                seed_version(ann, song(), {{"Samples/kick.wav", "Ann's kick"}});
                get_changes();
                break;
            case Way::Forward: {
                auto bobs = song();
                bobs.track("Pads").notes = "Bob's";
                seed_version(bob, bobs, {{"Samples/kick.wav", "Bob's kick"}});
                must(bob.run([&] { return collab::flows::get_changes(bob.collab, project); }));
                go_live(bob);
                ann.live.faults.lock()->ignores_opens = true;
                break;
            }
        }
    }

    /// Ann saves the set that Live holds then, gets the changes and shares: her work is in main, and so is her save.
    void expect_nothing_lost(const std::string& /*struck*/) override {
        expect_every_record_to_read();
        ann.live.faults.lock()->ignores_opens = false;
        ann.save("Drums", "swing");
        get_changes();
        const auto shared = must(as_page_json(ann.run(
            [&] { return collab::flows::share_on(ann.collab, project, "", false, {collab::flows::ShareMode::Ask}); })));
        EXPECT_TRUE(shared.contains("versionId") || shared.contains("nothingToShare")) << json_text(shared);
        const std::map<Way, std::pair<std::string_view, std::string_view>> expected{
            {Way::BackOverKeys, {"Bass: C G, Drums: swing, Keys: Am", "Ann's kick"}},
            {Way::BackToTheSameSet, {"Bass: C G, Drums: swing", "Ann's kick"}},
            {Way::Forward, {"Bass: C G, Drums: swing, Pads: Bob's", "Bob's kick"}},
        };
        const auto [outline, kick] = expected.at(way);
        EXPECT_EQ(set_of(head()).outline(), outline);
        EXPECT_EQ(files_of_head(), (Files{{"Samples/kick.wav", std::string(kick)}}));
    }

private:
    void TestBody() override {}
    standin::Service& service() override { return Studio::service; }
    Musician& person() override { return ann; }

    void get_changes() {
        const auto got = must(as_page_json(ann.run([&] { return collab::flows::get_changes(ann.collab, project); })));
        EXPECT_FALSE(got.contains("conflicts")) << json_text(got);
    }

    void run_flow() override {
        auto joined = ann.in_background([this] { return join(ann, switching); });
        const bool ended = eventually([&] {
            if (ann.network_clock.has_sleeper(60s)) ann.network_clock.advance(60s);
            return joined.wait_for(0s) == std::future_status::ready;
        });
        if (!ended) abandon("the switch waits on");
        std::ignore = joined.get();
    }
};

struct Case {
    const char* name;
    std::unique_ptr<Scene> (*make)();
    Ending ending;

    friend std::ostream& operator<<(std::ostream& out, const Case& one) { return out << one.name; }
};

template <class Chosen>
std::unique_ptr<Scene> make() {
    return std::make_unique<Chosen>();
}

class Crash : public testing::TestWithParam<Case> {};

TEST_P(Crash, LosesNoWork) {
    for (int nth = 1; !HasFailure(); ++nth) {
        const auto scene = GetParam().make();
        const auto struck = scene->end_flow_at(nth, GetParam().ending);
        SCOPED_TRACE(fmt::format("ended at moment {}: {}", nth, struck));
        ASSERT_NO_THROW(scene->start_again());
        EXPECT_NO_THROW(scene->expect_nothing_lost(struck));
        if (struck.empty()) {
            EXPECT_GT(nth, 2) << "the flow hardly began";
            break;
        }
    }
}

const std::array cases{
    Case{"GetChangesKilled", make<Swept<Flow::GetChanges>>, Ending::Kill},
    Case{"GetChangesPowerCut", make<Swept<Flow::GetChanges>>, Ending::PowerCut},
    Case{"GetChangesInPlaceKilled", make<Swept<Flow::GetChanges, true>>, Ending::Kill},
    Case{"GetChangesInPlacePowerCut", make<Swept<Flow::GetChanges, true>>, Ending::PowerCut},
    Case{"UndoKilled", make<Swept<Flow::Undo>>, Ending::Kill},
    Case{"UndoPowerCut", make<Swept<Flow::Undo>>, Ending::PowerCut},
    Case{"UndoInPlacePowerCut", make<Swept<Flow::Undo, true>>, Ending::PowerCut},
    Case{"UndoBeforeUploadPowerCut", make<Swept<Flow::UndoBeforeUpload>>, Ending::PowerCut},
    Case{"ShareKilled", make<Swept<Flow::Share>>, Ending::Kill},
    Case{"SharePowerCut", make<Swept<Flow::Share>>, Ending::PowerCut},
    Case{"UploadKilled", make<Swept<Flow::Upload>>, Ending::Kill},
    Case{"UploadPowerCut", make<Swept<Flow::Upload>>, Ending::PowerCut},
    Case{"ResolveKilled", make<Resolving>, Ending::Kill},
    Case{"ResolvePowerCut", make<Resolving>, Ending::PowerCut},
    Case{"AcceptKilled", make<Accepting>, Ending::Kill},
    Case{"AcceptPowerCut", make<Accepting>, Ending::PowerCut},
    Case{"OpenVersionKilled", make<OpeningAVersion>, Ending::Kill},
    Case{"OpenVersionPowerCut", make<OpeningAVersion>, Ending::PowerCut},
    Case{"OpenNewCopyKilled", make<OpeningANewCopy>, Ending::Kill},
    Case{"OpenNewCopyPowerCut", make<OpeningANewCopy>, Ending::PowerCut},
    Case{"SampleClashKilled", make<SampleClash>, Ending::Kill},
    Case{"SampleClashPowerCut", make<SampleClash>, Ending::PowerCut},
    Case{"SwitchBackKilled", make<SwitchingSets<Way::BackOverKeys>>, Ending::Kill},
    Case{"SwitchBackPowerCut", make<SwitchingSets<Way::BackOverKeys>>, Ending::PowerCut},
    Case{"SwitchBackToTheSameSetKilled", make<SwitchingSets<Way::BackToTheSameSet>>, Ending::Kill},
    Case{"SwitchBackToTheSameSetPowerCut", make<SwitchingSets<Way::BackToTheSameSet>>, Ending::PowerCut},
    Case{"SwitchForwardKilled", make<SwitchingSets<Way::Forward>>, Ending::Kill},
    Case{"SwitchForwardPowerCut", make<SwitchingSets<Way::Forward>>, Ending::PowerCut},
    Case{"CreateKilled", make<Creating>, Ending::Kill},
    Case{"CreatePowerCut", make<Creating>, Ending::PowerCut},
};

INSTANTIATE_TEST_SUITE_P(Each, Crash, testing::ValuesIn(cases), testing::PrintToStringParamName());

}  // namespace
}  // namespace vendarilo::test
