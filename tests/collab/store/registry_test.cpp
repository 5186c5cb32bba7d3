#include "collab/store/registry.hpp"

#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

using namespace collab;
using testing::ElementsAre;

class Registry : public testing::Test {
protected:
    Computer computer;
    App& app = computer.app;
    Entry first{"p1", computer.home / "One"};
    Entry second{"p2", computer.home / "Two"};
};

TEST_F(Registry, RegisteringAgainReplacesTheEntryAndMovesItLast) {
    const Entry moved{"p1", computer.home / "Elsewhere", true};
    for (const auto& entry : {first, second, moved}) must(register_project(app, entry));

    EXPECT_THAT(load_registry(app), ElementsAre(second, moved));
    EXPECT_TRUE(is_registered(app, computer.home / "Elsewhere/"));
    EXPECT_FALSE(is_registered(app, first.folder));
}

TEST_F(Registry, FindsAProjectOnlyWhileItsFolderStillHoldsIt) {
    must(register_project(app, first));
    EXPECT_FALSE(find(app, "p1"));
    must(save_state(first.folder, {.project_id = "p1"}));
    EXPECT_EQ(must(find(app, "p1")).folder, first.folder);
    must(save_state(first.folder, {.project_id = "p2"}));
    EXPECT_FALSE(find(app, "p1"));
    EXPECT_FALSE(find(app, "p2"));
}

TEST_F(Registry, ADamagedFileIsReplacedButAnUnreadableOneNever) {
    put_file(registry(app), R"([{"projectId": "p0", "folder": "/x"}])");
    must(register_project(app, first));
    {
        const UnreadableFile unreadable(registry(app));
        EXPECT_THAT(load_registry(app), testing::IsEmpty());
        EXPECT_THAT(failure_of(register_project(app, second)), testing::StartsWith("Could not read "));
    }
    EXPECT_THAT(load_registry(app), ElementsAre(first));
}

TEST_F(Registry, ProjectsRegisteredAtOnceAreAllKept) {
    const auto register_many = [&](std::string_view prefix) {
        for (int number = 0; number < 30; ++number)
            must(register_project(app, {fmt::format("{}{}", prefix, number), "/x"}));
    };
    auto other = computer.in_background([&] { register_many("a"); });
    register_many("b");
    other.get();
    EXPECT_EQ(load_registry(app).size(), 60);
}

}  // namespace
}  // namespace vendarilo::test
