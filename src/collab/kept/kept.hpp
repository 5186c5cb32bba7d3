#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_fields.hpp"
#include "host/app.hpp"

// Copies of a set from just before the application replaced it. A copy's id is a stamp, and no copy is ever removed.
// Writers hold the project's lock.
namespace vendarilo::collab::kept {

struct Note {
    /// "refresh", "go_back", "merge" or "version".
    std::string why;

    /// The set's file name at that moment.
    std::string set_name;

    static auto json_fields() { return fields(field("why", &Note::why), field("setName", &Note::set_name)); }
};

/// A copy as the page lists it.
struct Kept {
    std::string id;
    std::string when;

    /// Empty for a copy without a note.
    std::string why;

    std::string set_name;
    std::uint64_t bytes = 0;

    static auto json_fields() {
        return fields(field("id", &Kept::id), field("when", &Kept::when), field("why", &Kept::why),
                      field("setName", &Kept::set_name), field("bytes", &Kept::bytes));
    }
};

/// Whether the text has the form of a copy's id, and so is safe as a file name.
bool is_stamp(std::string_view text);

/// Where the copy with that id lies.
Path copy_path(const Path& folder, std::string_view id);

/// The new copy's id, or nothing when there is no set to keep.
Result<std::optional<std::string>> keep(App& app, const Path& folder, const Path& set, std::string_view why);

/// For those who made the copy themselves. A failure is dropped: the copy is then listed without a note.
void note(const Path& folder, std::string_view id, std::string_view why, std::string_view set_name);

/// Newest first. Copies without a note get the fallback name.
std::vector<Kept> all(const Path& folder, std::string_view fallback_set_name);

/// Places the copy in the project folder under a name that is still free, and gives that path. The copy stays.
Result<Path> bring_back(const Path& folder, std::string_view id, std::string_view set_name);

}  // namespace vendarilo::collab::kept
