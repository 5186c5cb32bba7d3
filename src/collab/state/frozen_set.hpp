#pragma once

#include <string>

#include "base/path.hpp"
#include "collab/transfer/local_files.hpp"

namespace vendarilo::collab {

class Collab;

/// A set file as it was saved with a track frozen for sharing. That is not the user's work, and becomes no draft.
struct FrozenSet {
    std::string key;
    transfer::FileStamp set_stamp;

    bool operator==(const FrozenSet&) const = default;
};

/// Remembers the file as it is now, in place of the one remembered before.
void note_frozen(Collab& collab, const Path& set);

/// Whether the file is the remembered one, and unchanged since.
bool frozen_in_file(const Collab& collab, const Path& set);

}  // namespace vendarilo::collab
