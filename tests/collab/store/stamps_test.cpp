/*
 * Checks that stamps, which are UTC times with milliseconds, keep rising and stay unique, whatever
 * the clock does and when two threads take them at once.
 */
#include "collab/store/stamps.hpp"

#include <set>

#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

using namespace collab;

constexpr WallTime end_of_january{1738367999042ms};

TEST(Stamps, KeepRisingWhenTheClockStandsStillOrGoesBack) {
    Computer computer;
    // The extra 900 microseconds are cut off, not rounded up to .043. The second stamp gets .043
    // only because .042 is already taken.
    computer.clock.set_wall_time(end_of_january + 900us);
    EXPECT_EQ(new_stamp(computer.app), "20250131T235959.042Z");
    EXPECT_EQ(new_stamp(computer.app), "20250131T235959.043Z");
    computer.clock.set_wall_time(end_of_january - 24h);
    EXPECT_EQ(new_stamp(computer.app), "20250131T235959.044Z");
    computer.clock.set_wall_time(end_of_january + 1s);
    EXPECT_EQ(new_stamp(computer.app), "20250201T000000.042Z");
}

TEST(Stamps, AreUniqueAcrossThreads) {
    Computer computer;
    const auto take_stamps = [&] {
        std::set<std::string> stamps;
        for (int count = 0; count < 500; ++count) stamps.insert(new_stamp(computer.app));
        return stamps;
    };
    auto others = computer.in_background(take_stamps);
    auto stamps = take_stamps();
    stamps.merge(others.get());
    EXPECT_EQ(stamps.size(), 1000);
}

}  // namespace
}  // namespace vendarilo::test
