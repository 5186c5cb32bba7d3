/*
 * A small seccomp program makes the kernel answer `flock` with a chosen error and allow other
 * calls. An installed filter cannot be taken off again, so it goes on a short-lived thread that
 * runs the work and is joined before the result is read.
 */
#include "tests/support/refused_locks.hpp"

#include <array>
#include <cstddef>
#include <thread>

#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace vendarilo::test {
namespace {

#if defined(__x86_64__)
// System call numbers differ between architectures, so the filter compares this before it looks at
// the number.
constexpr unsigned this_architecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned this_architecture = AUDIT_ARCH_AARCH64;
#endif

/// A filter on the calling thread alone: without the flag that spreads it, seccomp binds one thread.
bool refuse_locks_here(int error) {
    const auto at = [](std::size_t offset) { return static_cast<unsigned>(offset); };
    std::array program{
        sock_filter BPF_STMT(BPF_LD | BPF_W | BPF_ABS, at(offsetof(seccomp_data, arch))),
        sock_filter BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, this_architecture, 1, 0),
        sock_filter BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        sock_filter BPF_STMT(BPF_LD | BPF_W | BPF_ABS, at(offsetof(seccomp_data, nr))),
        sock_filter BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_flock, 0, 1),
        sock_filter BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
        sock_filter BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // Only points at `program`, which must live until the kernel has copied it in the call below.
    // The two numbers in each jump count the instructions to skip on a match and on a mismatch.
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // The first call has to come first: without it, the kernel takes a filter only from a
    // privileged thread.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace

void with_locks_refused(int error, const std::function<void()>& work) {
    bool refused = false;
    std::thread([&] {
        refused = refuse_locks_here(error);
        if (refused) work();
    }).join();
    ASSERT_TRUE(refused) << "the kernel took no filter";
}

}  // namespace vendarilo::test
