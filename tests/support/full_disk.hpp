#pragma once

#include "base/path.hpp"

namespace vendarilo::test {

/// Mounting a disk needs root: without it the test is skipped, and under CI it fails. Call it from `SetUp`.
void require_root();

/// While it lives, the folder is a small disk of its own that one file, `filler`, has filled to the last byte.
class FullDisk {
public:
    static constexpr std::string_view filler = "filler";

    explicit FullDisk(Path folder);
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk();

private:
    Path folder_;
};

/// While it lives, the folder is an empty disk of its own that can only be read.
class ReadOnlyDisk {
public:
    explicit ReadOnlyDisk(Path folder);
    ReadOnlyDisk(const ReadOnlyDisk&) = delete;
    ReadOnlyDisk& operator=(const ReadOnlyDisk&) = delete;
    ~ReadOnlyDisk();

private:
    Path folder_;
};

}  // namespace vendarilo::test
