/*
 * Reads a merge answer in two passes over the same JSON: the first takes only its "status", the
 * second reads the object again as the outcome that the status names.
 */
#include "collab/engine/answers.hpp"

#include "base/json_record.hpp"

namespace vendarilo::collab::engine {
namespace {

struct Tag {
    std::string status;

    static auto json_fields() { return fields(field("status", &Tag::status)); }
};

template <class Outcome>
Result<Merge> read_outcome(const Json& json, const JsonDocument* document) {
    // The type of the record that was read decides which alternative the variant holds.
    return Merge{TRY(from_json<Outcome>(json, document))};
}

}  // namespace

Result<Merge> Merge::from_json(const Json& json, const JsonDocument* document) {
    // The namespace is spelled out because the bare name would find this member function instead
    // of the free template.
    const auto status = TRY(vendarilo::from_json<Tag>(json, document)).status;
    if (status == "merged") return read_outcome<Merged>(json, document);
    if (status == "needs_choice") return read_outcome<NeedsChoice>(json, document);
    if (status == "version_mismatch") return read_outcome<VersionMismatch>(json, document);
    if (status == "failed_check") return read_outcome<FailedCheck>(json, document);
    if (status == "error") return read_outcome<Error>(json, document);
    return fail(
        "unknown status `{}`, expected one of `merged`, `needs_choice`, `version_mismatch`, `failed_check`, `error`",
        status);
}

}  // namespace vendarilo::collab::engine
