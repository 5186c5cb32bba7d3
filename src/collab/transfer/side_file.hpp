#pragma once

#include <string_view>

#include "base/file.hpp"
#include "base/path.hpp"

namespace vendarilo::collab::transfer {

/// "{dest}.part", shortened where that would be too long a name, in which a download grows. On a volume that takes
/// locks, only one holder has it at a time, however the path is spelt. It is removed when the object goes, unless it
/// was moved into place. Failures name the destination, which is what the person asked for.
class SideFile {
public:
    /// Waits for its turn, and gives the file empty. The folder must exist.
    static Result<SideFile> claim(const Path& dest);

    SideFile(SideFile&&) = default;
    SideFile& operator=(SideFile&&) = delete;
    ~SideFile();

    Result<> append(std::string_view bytes) const;

    /// Syncs the file and replaces the destination with it.
    Result<> move_into_place();

private:
    SideFile(Path dest, File file) : dest_(std::move(dest)), file_(std::move(file)) {}

    Path dest_;

    /// Locked for as long as it is open.
    File file_;
};

}  // namespace vendarilo::collab::transfer
