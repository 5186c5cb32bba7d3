#include "collab/transfer/side_file.hpp"

#include <algorithm>
#include <array>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/atomic_file.hpp"
#include "base/digest.hpp"
#include "base/files.hpp"

namespace vendarilo::collab::transfer {
namespace {

Path side_of(const Path& dest) {
    constexpr std::string_view ending = ".part";
    const auto name = dest.filename().native();
    if (name.size() + ending.size() <= longest_file_name) return with_ending(dest, ending);

    // Shortened, a name needs a mark of its own. Its digest ignores letter case, which a Mac's volume ignores too.
    const auto mark = fmt::format("~{}", hex(sha256(to_lower(name))).substr(0, 16));
    const auto start = first_bytes(name, longest_file_name - mark.size() - ending.size());
    return dest.parent_path() / fmt::format("{}{}{}", start, mark, ending);
}

IoResult<bool> lies_at(const File& file, const Path& path) {
    struct stat opened{};
    struct stat named{};
    if (::fstat(file.descriptor(), &opened) != 0) return io_failure();
    if (::stat(path.c_str(), &named) != 0) return errno == ENOENT ? IoResult<bool>(false) : io_failure();
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

/// Whether the file is now ours alone. A volume without locks, such as a network share, refuses them: there the one
/// writer of a file is all that guards it.
IoResult<bool> lock(const File& file) {
    if (retry_interrupted([&] { return ::flock(file.descriptor(), LOCK_EX); }) == 0) return true;
    const auto error = errno;
    if (std::ranges::count(std::array{ENOTSUP, EOPNOTSUPP, ENOLCK}, error) != 0) return false;
    return io_failure(error);
}

IoResult<File> open_alone(const Path& path) {
    while (true) {
        auto file = TRY(File::open_with(path, O_WRONLY | O_CREAT));
        const auto alone = TRY(lock(file));
        // The holder before us may have moved this very file into place, or removed it.
        if (alone && !TRY(lies_at(file, path))) continue;
        if (::ftruncate(file.descriptor(), 0) != 0) return io_failure();
        return file;
    }
}

}  // namespace

Result<SideFile> SideFile::claim(const Path& dest) {
    auto file = open_alone(side_of(dest));
    if (!file) return could_not_write(dest, file.error());
    return SideFile(dest, std::move(*file));
}

SideFile::~SideFile() {
    if (file_.is_open()) std::ignore = remove_item(side_of(dest_));
}

Result<> SideFile::append(std::string_view bytes) const {
    if (const auto written = file_.write_all(bytes); !written) return could_not_write(dest_, written.error());
    return {};
}

Result<> SideFile::move_into_place() {
    TRY(move_lasting(side_of(dest_), dest_, dest_.parent_path()));
    file_ = File();
    return {};
}

}  // namespace vendarilo::collab::transfer
