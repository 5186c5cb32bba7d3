/*
 * Runs the chapters as one single test, because each builds on the pages, sets and versions that
 * the ones before it left behind.
 */
#include "tests/tour/tour.hpp"

namespace vendarilo::test {
namespace {

TEST_F(Tour, AnnAndBobMakeASong) {
    sign_in();
    set_up_the_computer();
    mount_the_drive();

    create_and_open();
    save_and_share();
    merge_with_a_conflict();
    undo_and_merge_again();
    look_back();
    review();

    join_live_work();
    see_each_others_pointer();
    share_a_sound();
    leave_live_work();

    sign_out_and_quit();
}

}  // namespace
}  // namespace vendarilo::test
