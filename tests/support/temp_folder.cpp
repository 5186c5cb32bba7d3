/*
 * Helpers that set up and inspect files for tests. Writing fails loudly through `must`, while
 * cleanup in the destructors ignores errors.
 */
#include "tests/support/temp_folder.hpp"

#include <algorithm>

#include "base/atomic_file.hpp"
#include "base/digest.hpp"
#include "base/files.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {

namespace fs = std::filesystem;

// Resolves links in the system's temporary path, so that paths below it compare equal to ones the
// code under test has resolved.
TempFolder::TempFolder()
    : path_(fs::canonical(fs::temp_directory_path()) / ("vendarilo-" + random_id().substr(0, 10))) {
    must(create_folder(path_));
}

TempFolder::~TempFolder() { std::ignore = remove_tree(path_); }

void put_file(const Path& path, std::string_view bytes) { must(write_atomic(path, bytes)); }

void put_script(const Path& path, std::string_view lines) {
    put_file(path, fmt::format("#!/bin/sh\n{}\n", lines));
    fs::permissions(path, fs::perms::owner_all);
}

std::string content_of(const Path& path) { return read_file(path).value_or("(no file)"); }

std::vector<std::string> files_below(const Path& folder) {
    std::vector<std::string> names;
    if (!is_folder(folder)) return names;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (!is_folder(item.path())) names.push_back(item.path().lexically_relative(folder));
    }
    // Directory iteration has no set order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// The content is read through `path_`, which is therefore declared first, and before the file is
// removed.
UnreadableFile::UnreadableFile(Path path) : path_(std::move(path)), content_(must(read_file(path_))) {
    // A link to itself cannot be opened, whatever the caller's rights.
    must(remove_item(path_));
    // The target is the bare name, which resolves in the link's own folder and so leads back to
    // the link.
    fs::create_symlink(path_.filename(), path_);
}

UnreadableFile::~UnreadableFile() {
    // Looks at the link itself, as following it would fail. Anything else at the path is a
    // replacement and stays.
    const auto item = link_info(path_);
    if (item && item->kind == FileKind::Link) std::ignore = write_atomic(path_, content_);
}

}  // namespace vendarilo::test
