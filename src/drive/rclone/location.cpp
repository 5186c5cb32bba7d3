/*
 * Decides whether a drive may go at a place the user typed, and turns that place into the text the
 * drive program is passed. validate_location trims the input and hands it to the folder or the
 * letter check, which ask a LocationProbe about the system rather than looking themselves. A
 * refusal carries its kind and subject, and user_message picks its sentence from these two.
 */
#include "drive/rclone/location.hpp"

#include <algorithm>

#include "base/files.hpp"

namespace vendarilo::drive::rclone {
namespace {

Result<void, LocationError> validate_folder(const std::string& folder, const LocationProbe& probe) {
    const auto invalid = fail(LocationError{LocationError::Invalid, folder});
    // The root folder is refused by its length, since "/" is a single character.
    if (folder.size() < 2 || !folder.starts_with('/')) return invalid;

    const auto state = probe.path_state(folder);
    if (state == PathState::NotFolder) return invalid;
    if (state == PathState::NotEmpty) return fail(LocationError{LocationError::NotEmpty, folder});
    return {};
}

Result<void, LocationError> validate_letter(const std::string& drive, const LocationProbe& probe) {
    if (drive.size() != 2 || !is_ascii_letter(drive[0]) || drive[1] != ':') {
        return fail(LocationError{LocationError::Invalid, drive});
    }
    // The error carries the bare letter: "d:" is cut to "d" and becomes "D", and user_message puts
    // the colon back.
    const auto letter = ascii_upper(drive.substr(0, 1));
    if (probe.letter_in_use(letter[0])) return fail(LocationError{LocationError::LetterInUse, letter});
    return {};
}

}  // namespace

PathState SystemProbe::path_state(const Path& path) const {
    const auto item = file_info(path);
    if (!item) return PathState::Missing;
    if (item->kind != FileKind::Folder) return PathState::NotFolder;

    const auto entries = folder_items(path);
    const auto is_finders = [](const Path& entry) { return entry.filename() == ".DS_Store"; };
    // An empty list passes all_of too, so a folder with nothing in it and one with only Finder's
    // own file both count as empty.
    return entries && std::ranges::all_of(*entries, is_finders) ? PathState::Empty : PathState::NotEmpty;
}

bool SystemProbe::letter_in_use(char letter) const { return path_exists(ascii_upper(fmt::format("{}:\\", letter))); }

std::string LocationError::user_message() const {
    if (kind == LetterInUse) return fmt::format("Drive letter {}: is in use. Choose another letter.", subject);
    if (kind == NotEmpty) return fmt::format("The folder {} is not empty. Choose an empty folder.", subject);
    if (subject.empty()) return "Choose a location for the drive.";
    return fmt::format("{} is not a valid location.", subject);
}

// Checks nothing, so validate first. " d: " becomes "D:", while a folder is trimmed but keeps its
// case.
std::string normalize_location(LocationForm form, std::string_view location) {
    return form == LocationForm::Folder ? std::string(trim(location)) : ascii_upper(trim(location));
}

Result<void, LocationError> validate_location(LocationForm form, std::string_view location,
                                              const LocationProbe& probe) {
    const std::string trimmed(trim(location));
    return form == LocationForm::Folder ? validate_folder(trimmed, probe) : validate_letter(trimmed, probe);
}

Result<void, LocationError> validate_location(std::string_view location) {
    return validate_location(LocationForm::Folder, location, SystemProbe());
}

}  // namespace vendarilo::drive::rclone
