#include <gmock/gmock.h>

#include "base/child.hpp"
#include "base/crash.hpp"

int main(int argc, char** argv) {
    vendarilo::ignore_broken_pipes();
    testing::InitGoogleMock(&argc, argv);

    // Threads catch their exceptions, so one would otherwise pass unseen.
    vendarilo::set_crash_handler([](std::string_view where, std::string_view what) {
        ADD_FAILURE() << "An exception escaped from " << where << ": " << what;
    });
    return RUN_ALL_TESTS();
}
