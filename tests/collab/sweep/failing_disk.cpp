/*
 * Stands in for rename, renameat2 and unlink: each wrapper asks one plan, shared by the whole
 * process, whether to report a full disk without touching any file or to make the real call.
 * Renames are judged by their target, and run the `before_renaming` event before they are counted.
 */
#include "tests/collab/sweep/failing_disk.hpp"

#include <cerrno>

#include "base/guarded.hpp"
#include "tests/collab/sweep/before_renaming.hpp"

namespace vendarilo::test {
namespace {

struct Plan {
    std::string folder;
    int to_pass = 0;
    int to_fail = 0;
    std::string struck;
};

Guarded<Plan>& present_plan() {
    static Guarded<Plan> plan;
    return plan;
}

bool must_fail(std::string_view path) {
    const auto plan = present_plan().lock();
    // The order matters: `to_pass` goes down only for paths below the folder and while failures
    // are left. With `nth` 3 it starts at 2, so two changes pass and the third finds 0 and fails.
    if (plan->to_fail == 0 || !path.starts_with(plan->folder) || plan->to_pass-- > 0) return false;
    --plan->to_fail;
    // Later failures leave the first path in place.
    if (plan->struck.empty()) plan->struck = path.substr(plan->folder.size());
    return true;
}

int disk_full() {
    errno = ENOSPC;
    return -1;
}

}  // namespace

FailingDisk::FailingDisk(const Path& folder, int nth, int times) {
    present_plan().exchange({.folder = folder, .to_pass = nth - 1, .to_fail = times});
}

FailingDisk::~FailingDisk() { present_plan().exchange({}); }

std::string FailingDisk::struck() { return present_plan().lock()->struck; }

// The linker sends this program's calls of these functions here, and dictates the names.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" {
int __real_rename(const char* from, const char* to);
int __real_renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned int flags);
int __real_unlink(const char* path);

int __wrap_rename(const char* from, const char* to) {
    before_renaming(to);
    return must_fail(to) ? disk_full() : __real_rename(from, to);
}
int __wrap_renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned int flags) {
    before_renaming(to);
    return must_fail(to) ? disk_full() : __real_renameat2(from_folder, from, to_folder, to, flags);
}
int __wrap_unlink(const char* path) { return must_fail(path) ? disk_full() : __real_unlink(path); }
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)

}  // namespace vendarilo::test
