#pragma once

#include <string>
#include <string_view>

#include "base/path.hpp"
#include "base/result.hpp"

// Where a drive may be put.
namespace vendarilo::drive::rclone {

/// A Mac mounts drives at folders.
enum class LocationForm { Folder, DriveLetter };

enum class PathState { Missing, Empty, NotEmpty, NotFolder };

class LocationProbe {
public:
    virtual ~LocationProbe() = default;

    virtual PathState path_state(const Path& path) const = 0;
    virtual bool letter_in_use(char letter) const = 0;
};

/// The real file system. A path that cannot be examined is missing; a folder that cannot be listed is not empty.
class SystemProbe final : public LocationProbe {
public:
    PathState path_state(const Path& path) const override;
    bool letter_in_use(char letter) const override;
};

struct LocationError {
    enum Kind { LetterInUse, NotEmpty, Invalid };

    Kind kind = Invalid;

    /// The trimmed location, or the letter that is in use.
    std::string subject;

    std::string user_message() const;
};

/// The location as the drive program gets it.
std::string normalize_location(LocationForm form, std::string_view location);

/// Accepts an absolute folder that is missing or empty, or a free drive letter. Changes nothing.
Result<void, LocationError> validate_location(LocationForm form, std::string_view location, const LocationProbe& probe);

/// The same for a folder on this computer.
Result<void, LocationError> validate_location(std::string_view location);

}  // namespace vendarilo::drive::rclone
