#pragma once

#include <functional>
#include <string_view>

#include "base/path.hpp"
#include "base/result.hpp"

namespace vendarilo::collab::flows {

/// A project folder in the making. This object created it, so nobody else's files are in it, and unless `keep` is
/// called it goes with the object.
class [[nodiscard]] NewFolder {
public:
    /// Takes the first free name for the project under `root`, with the metadata folders and the half-made mark in
    /// place from the moment it has the name, and makes the name last a power cut. `write_mark` writes the mark into
    /// the folder that it is given.
    static Result<NewFolder> claim(const Path& root, std::string_view project_name,
                                   const std::function<Result<>(const Path&)>& write_mark);

    /// One that an earlier try of this application's made and did not finish.
    static NewFolder take_over(const Path& folder) { return NewFolder(folder); }

    NewFolder(NewFolder&& other) noexcept;
    NewFolder& operator=(NewFolder&&) = delete;
    ~NewFolder();

    const Path& path() const { return path_; }
    void keep() { owned_ = false; }

private:
    explicit NewFolder(Path path) : path_(std::move(path)) {}

    Path path_;
    bool owned_ = true;
};

}  // namespace vendarilo::collab::flows
