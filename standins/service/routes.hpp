#pragma once

#include "standins/service/service.hpp"

// The service's routes, one function and one file a subject. The service's constructor calls each of them.
namespace vendarilo::standin {

void add_project_routes(Service& service);
void add_version_routes(Service& service);
void add_review_routes(Service& service);
void add_blob_routes(Service& service);
void add_relay_routes(Service& service);
void add_page_routes(Service& service);

/// Where storage takes and serves one blob of the project.
std::string storage_link(const ProjectCall& call, std::string_view sha256);

Json person_json(const Account& account);

/// The answer to a request that the application should never have made.
Response bad_request(std::string_view fault);

inline constexpr std::size_t longest_note = 500;

}  // namespace vendarilo::standin
