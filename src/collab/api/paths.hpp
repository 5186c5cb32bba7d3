#pragma once

#include <string>
#include <string_view>

namespace vendarilo::collab::api {

/// "/api/collab/projects/{id}{rest}". Nothing is escaped: the id comes from the service or has passed `check_id`.
std::string project_path(std::string_view id, std::string_view rest = "");

}  // namespace vendarilo::collab::api
