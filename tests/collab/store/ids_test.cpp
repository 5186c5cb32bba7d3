/*
 * Holds ids to 1 to 64 letters, digits and hyphens: a valid one comes back unchanged, and others
 * fail with one fixed sentence.
 */
#include "collab/store/ids.hpp"

#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

using namespace collab;

TEST(Ids, AreShortRunsOfLettersDigitsAndHyphens) {
    for (const auto& id : std::vector<std::string>{"a", "Az-09", std::string(64, 'x')})
        EXPECT_EQ(must(check_id(id)), id);
    for (const auto& id : std::vector<std::string>{"", std::string(65, 'x'), "a b", "..", "a/b", "a?b", "é"}) {
        EXPECT_EQ(failure_of(check_id(id)), "That id is not valid.") << id;
    }
}

}  // namespace
}  // namespace vendarilo::test
