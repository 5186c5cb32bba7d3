#pragma once

#include "standins/service/drive.hpp"
#include "tests/tour/live_window.hpp"
#include "tests/tour/person.hpp"

namespace vendarilo::test {

/// Two real applications on one stand-in service, used only through their pages and dialogs. Each chapter goes on from
/// where the one before has ended; tour_test.cpp has their order.
class Tour : public testing::Test {
protected:
    // arriving_and_going.cpp
    void sign_in();
    void set_up_the_computer();
    void mount_the_drive();
    void sign_out_and_quit();

    // versions.cpp
    void create_and_open();
    void save_and_share();
    void merge_with_a_conflict();
    void undo_and_merge_again();
    void look_back();
    void review();

    // live_work.cpp
    void join_live_work();
    void see_each_others_pointer();
    void share_a_sound();
    void leave_live_work();

    /// The real script passes an edit on to everybody in the session; the stand-in leaves that to the tour.
    void play_together(std::string_view track, const std::string& notes);

    /// Prints what happens next. The tour ends here if a check has failed.
    void step(std::string_view what);

    /// Saves what the person's screen shows, and prints where.
    void picture(const Person& person, std::string_view name) const;

    standin::Project project() const { return service.project(project_id); }

    /// The tracks of the newest version on the service.
    std::string newest_version() const;

    standin::Service service;
    Person ann{service, "Ann"};
    Person bob{service, "Bob"};
    std::optional<standin::Drive> drive;
    std::string project_id;

private:
    int steps_ = 0;
};

}  // namespace vendarilo::test
