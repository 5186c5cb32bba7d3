/*
 * Wraps the service's project requests in typed calls, so that the flows need not build paths or
 * unpack bodies themselves. The error of a failed request goes back to the caller.
 */
#include "collab/flows/requests.hpp"

namespace vendarilo::collab::flows {

Result<api::Status> status(const Api& api, const std::string& project_id) {
    return TRY(api.get<api::Status>(api::project_path(project_id, "/status")));
}

Result<api::Head> head_of(const api::Status& status) {
    // A status without a head is a valid answer, so `status` lets it through and the flows that
    // need a head fail here.
    if (!status.head) return fail("This project has no version yet.");
    return *status.head;
}

Result<api::VersionDetail> version_manifest(const Api& api, const std::string& project_id,
                                            const std::string& version_id) {
    return TRY(api.get<api::VersionBody>(api::project_path(project_id, "/versions/" + version_id))).version;
}

Result<api::Download> download_links(const Api& api, const std::string& project_id, const std::string& version_id) {
    const auto path = api::project_path(project_id, fmt::format("/versions/{}/download", version_id));
    return TRY(api.post<api::Download>(path, Json::object()));
}

}  // namespace vendarilo::collab::flows
