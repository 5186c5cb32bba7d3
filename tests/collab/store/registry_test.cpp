/*
 * Checks the list of projects on this computer, a JSON file of entries that pair a project id with
 * a folder. The raw list is given back as written, while lookups also compare an entry with the
 * state saved in its folder. The tests therefore set up the list and the folders separately, to
 * let the two disagree.
 */
#include "collab/store/registry.hpp"

#include "base/json_file.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

using namespace collab;
using testing::ElementsAre;

class Registry : public testing::Test {
protected:
    Computer computer;
    App& app = computer.app;
    // Neither folder has a state until a test saves one, and registering works without it.
    Entry first{"p1", computer.home / "One"};
    Entry second{"p2", computer.home / "Two"};
};

TEST_F(Registry, RegisteringAgainReplacesTheEntryAndMovesItLast) {
    const Entry moved{"p1", computer.home / "Elsewhere", true};
    for (const auto& entry : {first, second, moved}) must(register_project(app, entry));

    EXPECT_THAT(load_registry(app), ElementsAre(second, moved));
}

TEST_F(Registry, AnEntryStandsForACopyOnlyWhileItsFolderHoldsItsProject) {
    const Entry deleted{"p3", computer.home / "Gone"};
    const Entry taken_over{"p0", first.folder};
    // The list is written directly, because registering would drop one of the two entries that
    // name the same folder.
    must(write_json(registry(app), std::vector{taken_over, first, second, deleted}));
    must(save_state(first.folder, {.project_id = "p1"}));
    must(save_state(second.folder, {.project_id = "p2"}));

    std::vector<std::string> standing;
    for (const auto& copy : registered_copies(app)) standing.push_back(copy.state.project_id);
    EXPECT_THAT(standing, ElementsAre("p1", "p2"));
    EXPECT_FALSE(find(app, "p0"));
    std::filesystem::create_symlink("One", computer.home / "Link to One");
    // Folders are matched by where they lead, so a trailing slash, a link and a detour through
    // ".." all count as the registered one.
    for (const auto* const same : {"One/", "Link to One", "Two/../One"}) {
        EXPECT_TRUE(is_registered(app, {computer.home / same, {.project_id = "p1"}})) << same;
    }
    must(save_state(computer.home / "Copy of One", {.project_id = "p1"}));
    EXPECT_FALSE(is_registered(app, {computer.home / "Copy of One", {.project_id = "p1"}}));
    EXPECT_FALSE(is_registered(app, {first.folder, {.project_id = "p2"}}));
}

TEST_F(Registry, AProjectRegisteredInAFolderDropsTheEntriesThatNamedItBefore) {
    const Entry deleted{"p3", computer.home / "Gone"};
    // The slash at the end does not hide that this is the folder of the new entry. The entry for
    // the deleted folder stays, since no other project has taken that folder.
    must(write_json(registry(app), std::vector{Entry{"p0", computer.home / "One/"}, deleted}));
    must(register_project(app, first));
    EXPECT_THAT(load_registry(app), ElementsAre(deleted, first));
}

TEST_F(Registry, FindsAProjectOnlyWhileItsFolderStillHoldsIt) {
    must(register_project(app, first));
    EXPECT_FALSE(find(app, "p1"));
    must(save_state(first.folder, {.project_id = "p1"}));
    EXPECT_EQ(must(find(app, "p1")).folder, first.folder);
    must(save_state(first.folder, {.project_id = "p2"}));
    EXPECT_FALSE(find(app, "p1"));
    // The folder now holds p2, but no entry names p2, and a lookup starts from the list.
    EXPECT_FALSE(find(app, "p2"));
}

TEST_F(Registry, ADamagedFileIsReplacedButAnUnreadableOneNever) {
    // The entry lacks the flag that an Entry holds as its third value, so the list counts as
    // damaged and p0 is lost.
    put_file(registry(app), R"([{"projectId": "p0", "folder": "/x"}])");
    must(register_project(app, first));
    {
        const UnreadableFile unreadable(registry(app));
        EXPECT_THAT(load_registry(app), testing::IsEmpty());
        // A failed read must not pass for an empty list here, or the write that follows would wipe
        // out the first entry.
        EXPECT_THAT(failure_of(register_project(app, second)), testing::StartsWith("Could not read "));
    }
    EXPECT_THAT(load_registry(app), ElementsAre(first));
}

TEST_F(Registry, ProjectsRegisteredAtOnceAreAllKept) {
    const auto register_many = [&](std::string_view prefix) {
        for (int number = 0; number < 30; ++number)
            must(register_project(app, {fmt::format("{}{}", prefix, number), fmt::format("/x/{}{}", prefix, number)}));
    };
    auto other = computer.in_background([&] { register_many("a"); });
    register_many("b");
    other.get();
    // If two registrations could read the same list and both write it back, one entry would be
    // lost and fewer than 60 would remain.
    EXPECT_EQ(load_registry(app).size(), 60);
}

}  // namespace
}  // namespace vendarilo::test
