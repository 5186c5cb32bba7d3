#pragma once

#include <map>
#include <string_view>

namespace vendarilo {

/// One member of a record and its key. A record lists its fields once, in the order in which they are written:
///
///     struct Entry {
///         std::string project_id;
///         std::optional<std::string> name;
///         bool read_only = false;
///
///         static auto json_fields() {
///             return fields(field("projectId", &Entry::project_id),
///                           field("name", &Entry::name),
///                           field("readOnly", &Entry::read_only).or_default());
///         }
///     };
///
/// A key is required unless its member is a `std::optional`, for which missing and null both mean absent. Unknown
/// keys are skipped; a known key given twice is an error.
///
/// A record that must hand unknown keys on names a `std::map<std::string, Json>` member in the constant
/// `json_other_keys`; they are written after its fields. One that declares `json_also_from_list` can also be read from
/// a list of its fields' values.
template <class Record, class Member>
struct JsonField {
    std::string_view key;
    Member Record::* member;
    bool may_be_missing = false;
    bool left_out_when_empty = false;

    /// A missing key leaves the member as it was initialised.
    constexpr JsonField or_default() const { return {key, member, true, left_out_when_empty}; }

    /// The key is not written for an absent, empty, null or false member, and may be missing when read.
    constexpr JsonField omit_empty() const { return {key, member, true, true}; }
};

template <class Record, class Member>
constexpr JsonField<Record, Member> field(std::string_view key, Member Record::* member) {
    return {key, member};
}

/// The list of a record's fields, as a function that hands them all to a visitor. A `std::tuple` would serve, and
/// would double the time that most files take to compile.
template <class... Fields>
constexpr auto fields(Fields... list) {
    return [=](auto visit) { return visit(list...); };
}

/// A map in which a key given twice is an error when it is read from text. A plain map keeps the last value.
template <class Key, class Value>
struct UniqueKeyMap : std::map<Key, Value> {
    static constexpr bool unique_keys = true;
};

}  // namespace vendarilo
