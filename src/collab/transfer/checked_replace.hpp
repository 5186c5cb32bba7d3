#pragma once

#include <optional>

#include "base/path.hpp"
#include "base/result.hpp"
#include "collab/transfer/local_files.hpp"

namespace vendarilo::collab::transfer {

/// Puts a copy of `from` in the place of `target`, but only while `target` is still the file that was checked, as
/// Live may save it at any moment. The two change places in one step, so the file that is taken out can be looked at
/// afterwards: when it is another one, it goes back, and the new copy stays out. Should it have changed again in the
/// meantime, the newest file is moved to `aside`, so nothing is ever written over. Answers whether `target` was
/// replaced.
Result<bool> replace_checked(const Path& from, const Path& target, const FileStamp& checked, const Path& aside);

}  // namespace vendarilo::collab::transfer
