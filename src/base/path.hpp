#pragma once

#include <filesystem>
#include <string>

#include "base/text.hpp"

namespace vendarilo {

using Path = std::filesystem::path;

/// The longest file name, in bytes, that APFS and the usual Linux file systems take.
inline constexpr std::size_t longest_file_name = 255;

/// The path as it is shown to people: bytes that are not UTF-8 become U+FFFD.
inline std::string path_text(const Path& path) { return utf8_lossy(path.native()); }

/// The path with `ending` added to its file name: "a/b.json" and ".tmp" give "a/b.json.tmp".
inline Path with_ending(Path path, std::string_view ending) { return path += ending; }

}  // namespace vendarilo
