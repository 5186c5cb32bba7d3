#pragma once

#include <span>
#include <string_view>

namespace vendarilo {

struct AssetEntry {
    /// The file's name after a "/".
    std::string_view key;

    /// One Brotli stream.
    std::string_view compressed;

    /// The SHA-256 of each inline script of a page, 32 bytes each.
    std::string_view script_digests;
};

/// The files of ui/, as cmake/embed_assets.cmake took them in.
std::span<const AssetEntry> asset_table();

}  // namespace vendarilo
