/*
 * Checks the list of plug-ins kept in a project's folder: add merges entries into its file, stale
 * reads them back, and clear removes the file.
 */
#include "collab/carried/carried.hpp"

#include "tests/support/expect.hpp"
#include "tests/support/temp_folder.hpp"

namespace vendarilo::test {
namespace {

namespace carried = collab::carried;
using testing::ElementsAre;

class CarriedData : public testing::Test {
protected:
    TempFolder project;
    const Path& folder = project.path();
    Json reverb = json(R"({"track": "Pad", "format": "VST3", "device": "Reverb", "hash": "kept too"})");
    Json second_reverb = json(R"({"track": "Pad", "format": "VST3", "device": "Reverb", "n": 2})");
};

TEST_F(CarriedData, ListsEachPlugInOnceUntilItIsCleared) {
    // Adding nothing leaves no file behind.
    must(carried::add(folder, {}));
    EXPECT_THAT(files_below(folder), testing::IsEmpty());

    // An entry without n counts as number 1, so the second one here is a duplicate and the first
    // is kept. The next call then adds just number 2, at the end.
    must(carried::add(folder, {reverb, json(R"({"track": "Pad", "format": "VST3", "device": "Reverb", "n": 1})")}));
    must(carried::add(folder, {second_reverb, reverb}));
    EXPECT_THAT(carried::stale(folder), ElementsAre(reverb, second_reverb));

    carried::clear(folder);
    EXPECT_THAT(files_below(folder), testing::IsEmpty());
}

TEST_F(CarriedData, ADamagedFileIsReplacedButAnUnreadableOneNever) {
    // Readable, but an object and not a list, so the next add replaces it.
    put_file(carried::file(folder), "{}");
    must(carried::add(folder, {reverb}));
    {
        // Unreadable until the scope ends. If add took the failed read for an empty list, it would
        // overwrite the reverb that the last check expects.
        const UnreadableFile unreadable(carried::file(folder));
        EXPECT_THAT(carried::stale(folder), testing::IsEmpty());
        EXPECT_THAT(failure_of(carried::add(folder, {second_reverb})), testing::StartsWith("Could not read "));
    }
    EXPECT_THAT(carried::stale(folder), ElementsAre(reverb));
}

}  // namespace
}  // namespace vendarilo::test
