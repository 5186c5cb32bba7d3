#pragma once

#include <string>

#include "collab/service/api.hpp"

// What the flows ask the service about a project and its versions.
namespace vendarilo::collab::flows {

Result<api::Status> status(const Api& api, const std::string& project_id);

/// A sentence when the project has no head.
Result<api::Head> head_of(const api::Status& status);

Result<api::VersionDetail> version_manifest(const Api& api, const std::string& project_id,
                                            const std::string& version_id);

Result<api::Download> download_links(const Api& api, const std::string& project_id, const std::string& version_id);

}  // namespace vendarilo::collab::flows
