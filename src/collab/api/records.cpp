/*
 * Reads the answers that need more than a plain list of fields: one that must be null, and a
 * status whose role and name have fallbacks.
 */
#include "collab/api/records.hpp"

#include "base/json_record.hpp"

namespace vendarilo::collab::api {

Result<Empty> Empty::from_json(const Json& json, const JsonDocument* /*document*/) {
    if (!json.is_null()) return fail("expected null");
    return Empty{};
}

Result<Status> Status::from_json(const Json& json, const JsonDocument* document) {
    auto head = TRY(vendarilo::from_json<std::optional<Head>>(member(json, "head"), document));
    return Status{.role = text_of(member(json, "role")).value_or("listener"),
                  .name = text_of(member(json, "name")).value_or("Project"),
                  .head = std::move(head),
                  .review_flow = member(json, "reviewFlow") == true,
                  .raw = json};
}

}  // namespace vendarilo::collab::api
