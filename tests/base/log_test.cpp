/*
 * Checks that an overlong text is cut in the log line on stderr and that the rest is counted in
 * bytes.
 */
#include "base/log.hpp"

#include "tests/support/expect.hpp"

namespace vendarilo::test {
namespace {

std::string logged(const std::string& text) {
    testing::internal::CaptureStderr();
    log_line("[live] {}", text);
    return testing::internal::GetCapturedStderr();
}

TEST(LogLine, CutsWhatOthersSentAtACharacterAndSaysHowMuchWasLeftOut) {
    EXPECT_EQ(logged("short"), "[live] short\n");

    EXPECT_EQ(logged(std::string(10'000, 'x')), "[live] " + std::string(4089, 'x') + " … (5911 bytes more)\n");
    // The cut moves on to the end of the first é: 4090 of 4096 bytes stay, so 6 are left out.
    EXPECT_EQ(logged(std::string(4088, 'x') + "éééé"), "[live] " + std::string(4088, 'x') + "é … (6 bytes more)\n");
}

}  // namespace
}  // namespace vendarilo::test
