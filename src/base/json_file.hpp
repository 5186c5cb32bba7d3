#pragma once

#include <string>

#include "base/atomic_file.hpp"
#include "base/json_record.hpp"

namespace vendarilo {

struct ReadError {
    enum class Kind {
        Missing,
        /// The file was read, and what it holds is no valid record.
        Damaged,
        /// The file is there and may be perfectly good, but the system would not give it.
        Unreadable,
    };

    Kind kind = Kind::Unreadable;
    std::string message;
};

/// A whole file that must be UTF-8.
Result<std::string, ReadError> read_text(const Path& path);

template <class T>
Result<> write_json(const Path& path, const T& record) {
    return write_atomic(path, TRY(serialize(record, JsonStyle::Pretty)));
}

template <class T>
Result<T, ReadError> read_json(const Path& path) {
    auto record = parse_as<T>(TRY(read_text(path)));
    if (record) return std::move(*record);
    return fail(ReadError{ReadError::Kind::Damaged, fmt::format("{} is damaged: {}", path_text(path), record.error())});
}

/// For plain readers: any failure reads as the default record.
template <class T>
T read_json_or_default(const Path& path) {
    return read_json<T>(path).value_or(T());
}

/// For those who will write the file back. A missing or damaged file reads as the default record, but an unreadable
/// one is a failure: writing over it would lose what it holds.
template <class T>
Result<T> read_json_to_change(const Path& path) {
    auto record = read_json<T>(path);
    if (!record && record.error().kind == ReadError::Kind::Unreadable) return fail(record.error());
    return std::move(record).value_or(T());
}

}  // namespace vendarilo
