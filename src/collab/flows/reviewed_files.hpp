#pragma once

#include "collab/engine/manifest.hpp"
#include "collab/flows/merge_folder.hpp"

// Listening to a review never replaces one of the reviewer's files. So where the draft or the head has another file at
// the same path, the packed preview lists the reviewer's, and accepting it as it is would drop the other.
namespace vendarilo::collab::flows {

/// Notes in the merge folder which files of the draft merged onto the head are not in the project folder. For after
/// the files of both have been fetched.
Result<> note_absent_files(const MergeFolder& merge, const api::Download& base, const api::Download& head,
                           const api::Download& draft);

/// The preview's manifest with those files in place of the reviewer's. The service has them already.
Result<engine::Manifest> with_absent_files(const MergeFolder& merge, engine::Manifest manifest);

}  // namespace vendarilo::collab::flows
