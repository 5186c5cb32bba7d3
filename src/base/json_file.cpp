/*
 * Reads a whole file as text and sorts each failure into the kind by which callers decide what to
 * do.
 */
#include "base/json_file.hpp"

#include "base/files.hpp"

namespace vendarilo {

Result<std::string, ReadError> read_text(const Path& path) {
    const auto failure = [&](ReadError::Kind kind, const IoError& error) {
        return fail(ReadError{kind, could_not_read(path, error).error});
    };
    auto bytes = read_file(path);
    if (!bytes) {
        return failure(bytes.error().missing() ? ReadError::Kind::Missing : ReadError::Kind::Unreadable, bytes.error());
    }
    // Damaged, not unreadable: `read_json_to_change` then starts from the default record.
    if (!is_utf8(*bytes)) return failure(ReadError::Kind::Damaged, {EILSEQ, "the text is not valid UTF-8"});
    return std::move(*bytes);
}

}  // namespace vendarilo
