#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/standstill.hpp"

namespace vendarilo::test {

/// While it lives, `eventually` stops waiting as soon as nothing is left that could make its condition come true: the
/// threads that this standstill watches can no longer move, nor can those of every other such judge, and the test's
/// process has no thread besides them and the one that waits, nor a child process that a standstill does not judge
/// idle. A thread or child that is not accounted for keeps every wait open.
class VainWaitJudge {
public:
    explicit VainWaitJudge(const Standstill& standstill);
    VainWaitJudge(const VainWaitJudge&) = delete;
    VainWaitJudge& operator=(const VainWaitJudge&) = delete;
    ~VainWaitJudge();

private:
    const Standstill& standstill_;
};

/// What every thread waits for, once nothing can move by itself any more; nothing while something may, or while no
/// judge lives. Call it from the thread that waits, which is the only one not accounted for.
std::optional<std::string> why_nothing_can_move();

/// How often a test's clock has been moved so far, in any test: a condition that moves one itself, as it is read, may
/// yet come true, however still the threads were before.
std::uint64_t clock_moves();
void count_clock_move();

}  // namespace vendarilo::test
