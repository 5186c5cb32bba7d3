#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "base/io_error.hpp"
#include "base/path.hpp"

namespace vendarilo {

/// An open descriptor (a file, a pipe or a socket), closed when the object goes. No child inherits it.
class File {
public:
    File() = default;
    explicit File(int descriptor) : descriptor_(descriptor) {}
    File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    File& operator=(File&& other) noexcept;
    ~File();

    /// For reading.
    static IoResult<File> open(const Path& path);

    /// For writing, created or emptied.
    static IoResult<File> create(const Path& path);

    /// With the flags of open(2).
    static IoResult<File> open_with(const Path& path, int flags, unsigned mode = 0666);

    /// Holds the bytes, to be read from their start, and has no name on disk: a secret can pass to a child this way
    /// and leaves no trace when either process dies. It is made in `folder` and unlinked before the bytes go in.
    static IoResult<File> unnamed(const Path& folder, std::string_view bytes);

    bool is_open() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }

    /// Waits for at least one byte and gives the part of `buffer` that was filled; empty at the end of the stream.
    IoResult<std::string_view> read(std::span<char> buffer) const;

    IoResult<> write_all(std::string_view bytes) const;

    /// Returns once the data is on stable storage.
    IoResult<> sync() const;

    /// As `plain_sync` says: lasting only once some file has had a full `sync`.
    IoResult<> hand_to_disk() const;

    /// Some file systems report a failed write only here.
    IoResult<> close();

private:
    int descriptor_ = -1;
};

}  // namespace vendarilo
