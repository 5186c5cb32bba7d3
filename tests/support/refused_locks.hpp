#pragma once

#include <functional>

namespace vendarilo::test {

/// Runs `work` on a thread of its own on which the kernel refuses every file lock with `error`, as a volume without
/// locks does. Threads that `work` starts inherit the refusal; the rest of the process keeps its locks.
void with_locks_refused(int error, const std::function<void()>& work);

}  // namespace vendarilo::test
