/*
 * Each disk is a tiny tmpfs mounted over the folder and detached by the destructor. Both
 * constructors report a failed mount as a test failure instead of throwing, so the object then
 * stands for an ordinary folder.
 */
#include "tests/support/full_disk.hpp"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include "base/child.hpp"
#include "base/file.hpp"
#include "base/files.hpp"
#include "base/io_error.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {

void require_root() {
    if (::geteuid() == 0) return;
    constexpr auto why = "This test mounts a small disk, which only root may do.";
    if (process_environment().contains("CI")) FAIL() << why;
    GTEST_SKIP() << why;
}

FullDisk::FullDisk(Path folder) : folder_(std::move(folder)) {
    must(create_folders(folder_));
    // The early return matters: without the mount, the loops below would fill the disk that holds
    // the folder.
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
        ADD_FAILURE() << "Could not mount a disk on " << folder_ << ": " << io_failure().error.message;
        return;
    }
    const auto file = must(File::open_with(folder_ / filler, O_WRONLY | O_CREAT));
    const std::string block(4096, 'x');
    while (file.write_all(block)) {
    }
    // The last block may have gone in part.
    while (file.write_all("x")) {
    }
}

// Detaching works even while something still has a file open there, where a plain unmount would
// report the disk as busy.
FullDisk::~FullDisk() { std::ignore = ::umount2(folder_.c_str(), MNT_DETACH); }

ReadOnlyDisk::ReadOnlyDisk(Path folder) : folder_(std::move(folder)) {
    must(create_folders(folder_));
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_RDONLY, "size=64k") != 0) {
        ADD_FAILURE() << "Could not mount a disk on " << folder_ << ": " << io_failure().error.message;
    }
}

ReadOnlyDisk::~ReadOnlyDisk() { std::ignore = ::umount2(folder_.c_str(), MNT_DETACH); }

}  // namespace vendarilo::test
