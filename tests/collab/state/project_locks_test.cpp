#include "collab/state/project_locks.hpp"

#include "collab/state/collab.hpp"
#include "collab/store/state.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::collab {
namespace {

using test::failure_of;
using test::must;

class ProjectLocks : public testing::Test {
protected:
    ProjectLocks() { must(save_state(folder, State{.project_id = "demo"})); }

    test::Computer computer;
    Collab collab{computer.app};
    Path folder = computer.home.path() / "Demo";
};

TEST_F(ProjectLocks, AreTakenOnlyForTheProjectThatTheFolderHolds) {
    {
        const auto held = must(collab.project_lock("demo", folder));
        EXPECT_EQ(held.project_id(), "demo");
        EXPECT_EQ(held.folder(), folder);
    }
    // As when the folder was deleted after its lookup, and another project of the same name took it.
    EXPECT_EQ(failure_of(collab.project_lock("earlier", folder)), "Open this project on this computer first.");

    // A state that cannot be read is for the flow to judge.
    EXPECT_TRUE(collab.project_lock("earlier", computer.home.path() / "Empty"));
}

}  // namespace
}  // namespace vendarilo::collab
