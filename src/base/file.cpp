/*
 * Owns a descriptor and turns the system calls on it into results that carry the error. The value
 * -1 means that nothing is owned; moving and closing both leave it behind, so that a descriptor is
 * closed once.
 */
#include "base/file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "base/digest.hpp"
#include "base/posix.hpp"

namespace vendarilo {

File& File::operator=(File&& other) noexcept {
    // The old descriptor ends up in `replaced`, which closes it on return. Moving a file onto
    // itself keeps it open, because the inner exchange takes the number out before the outer one
    // puts it back.
    const File replaced(std::exchange(descriptor_, std::exchange(other.descriptor_, -1)));
    return *this;
}

File::~File() {
    if (is_open()) ::close(descriptor_);
}

IoResult<File> File::open(const Path& path) { return open_with(path, O_RDONLY); }

IoResult<File> File::create(const Path& path) { return open_with(path, O_WRONLY | O_CREAT | O_TRUNC); }

IoResult<File> File::open_with(const Path& path, int flags, unsigned mode) {
    const char* const name = TRY(c_string(path.native()));
    const int descriptor = retry_interrupted([&] { return ::open(name, flags | O_CLOEXEC, mode); });
    if (descriptor < 0) return io_failure();
    return File(descriptor);
}

IoResult<File> File::unnamed(const Path& folder, std::string_view bytes) {
    const auto path = folder / fmt::format(".unnamed-{}", random_id());
    // O_EXCL makes the call fail rather than open an item that already has this name, and 0600
    // keeps other users out during the moment the name exists.
    auto file = TRY(open_with(path, O_RDWR | O_CREAT | O_EXCL, 0600));
    if (::unlink(TRY(c_string(path.native()))) != 0) return io_failure();
    TRY(file.write_all(bytes));
    // Writing left the position at the end, and a child that inherits the descriptor shares that
    // position.
    if (::lseek(file.descriptor(), 0, SEEK_SET) != 0) return io_failure();
    return file;
}

IoResult<std::string_view> File::read(std::span<char> buffer) const {
    const auto count = retry_interrupted([&] { return ::read(descriptor_, buffer.data(), buffer.size()); });
    if (count < 0) return io_failure();
    return std::string_view(buffer.data(), static_cast<std::size_t>(count));
}

IoResult<> File::write_all(std::string_view bytes) const {
    while (!bytes.empty()) {
        const auto count = retry_interrupted([&] { return ::write(descriptor_, bytes.data(), bytes.size()); });
        if (count < 0) return io_failure();
        // A write may take only part of the bytes, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return {};
}

IoResult<> File::sync() const { return full_sync(descriptor_); }

IoResult<> File::hand_to_disk() const { return plain_sync(descriptor_); }

IoResult<> File::close() {
    // The member is cleared before the call, so the destructor cannot close the number again after
    // another thread has been given it. An interrupted close is not repeated, for the same reason.
    if (is_open() && ::close(std::exchange(descriptor_, -1)) != 0 && errno != EINTR) return io_failure();
    return {};
}

}  // namespace vendarilo
