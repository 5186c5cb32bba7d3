#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/path.hpp"

namespace vendarilo::test {

/// A new empty folder that goes with all it holds.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const Path& path() const { return path_; }
    Path operator/(const Path& relative) const { return path_ / relative; }

private:
    Path path_;
};

/// Writes a file, with its folders.
void put_file(const Path& path, std::string_view bytes);

/// Writes a shell script that can be run as a program.
void put_script(const Path& path, std::string_view lines);

/// The file's bytes, or "(no file)".
std::string content_of(const Path& path);

/// Every file below the folder, relative to it, in byte order.
std::vector<std::string> files_below(const Path& folder);

/// While it lives, reading the file fails with an I/O error, also for root, and a rename could still replace it.
/// Afterwards the file is back, unless something did replace it.
class UnreadableFile {
public:
    explicit UnreadableFile(Path path);
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;
    ~UnreadableFile();

private:
    Path path_;
    std::string content_;
};

}  // namespace vendarilo::test
