#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vendarilo::updater {

/// Checks a signature in the minisign format over the data's BLAKE2b digest, the form that minisign makes by default,
/// and gives the trusted comment, which is signed too. A legacy signature over the data itself is refused. `key_file`
/// and `signature_file` are the texts of the .pub and the .minisig file.
Result<std::string> verify_minisign(std::string_view key_file, std::string_view signature_file, std::string_view data);

}  // namespace vendarilo::updater
