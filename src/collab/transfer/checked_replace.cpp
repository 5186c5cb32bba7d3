/*
 * Copies the new content beside the target, swaps the two names, and only then compares the stamp
 * of what came out with the checked one. A mismatch swaps them back, and a second comparison
 * decides whether what comes out this time is our own copy, to be deleted, or a newer file, to be
 * kept.
 */
#include "collab/transfer/checked_replace.hpp"

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "base/posix.hpp"

namespace vendarilo::collab::transfer {
namespace {

void flush_folder_of(const Path& path) {
    // Some network volumes cannot flush a folder, and the file is in place all the same.
    if (path.has_parent_path()) std::ignore = flush_to_disk(path.parent_path());
}

}  // namespace

Result<bool> replace_checked(const Path& from, const Path& target, const FileStamp& checked, const Path& aside) {
    // Not the name of another writer's temporary file.
    const auto incoming = with_ending(target, ".replacing");
    auto copied = copy_regular_file(from, incoming);
    if (copied) copied = flush_to_disk(incoming);
    if (!copied) {
        std::ignore = remove_item(incoming);
        return could_not_copy(from, target, copied.error());
    }
    // Taken before the swap, while this name still holds our copy; the comparison after swapping
    // back relies on it.
    const auto ours = file_stamp(incoming);

    if (const auto swapped = exchange_paths(incoming, target); !swapped) {
        std::ignore = remove_item(incoming);
        // With no target to change places with, nothing was replaced, which is an answer and not
        // an error.
        if (swapped.error().missing()) return false;
        return could_not_copy(from, target, swapped.error());
    }
    flush_folder_of(target);
    if (file_stamp(incoming) == checked) {
        std::ignore = remove_item(incoming);
        return true;
    }

    if (const auto back = exchange_paths(incoming, target); !back) return could_not_copy(from, target, back.error());
    flush_folder_of(target);
    if (file_stamp(incoming) == ours) {
        std::ignore = remove_item(incoming);
    } else if (const auto kept = keep_aside(incoming, aside); !kept) {
        return fail(kept.error());
    }
    return false;
}

}  // namespace vendarilo::collab::transfer
