/*
 * Creates and deletes projects, reports their status, and registers the routes for this. Creating
 * and deleting work on the service for an account, while the status is read from the project call
 * alone.
 */
#include "base/json_record.hpp"
#include "standins/service/routes.hpp"

namespace vendarilo::standin {
namespace {

constexpr std::size_t longest_name = 120;

Response create_project(Service& service, const Request& request, const Account& account) {
    const auto name = text_of(member(request.json(), "name")).value_or("");
    if (name.empty() || code_points(name).size() > longest_name) return bad_request("the name is empty or too long");
    return json_response({{"id", service.add_project(account.email, name)}}, 201);
}

Response delete_project(Service& service, const Request& request, const Account& account) {
    const auto& id = request.placeholders.at("project");
    // Stays false unless the callback runs and finds the account as Owner, so nothing is removed
    // without that proof. `contains` comes first because `at` throws for an account that is no
    // member.
    bool owns = false;
    service.change_project(id, [&](const Project& project) {
        owns = project.members.contains(account.email) && project.members.at(account.email) == Role::Owner;
    });
    if (!owns) return refusal(403, "forbidden", "Only the Owner can delete a project.");
    service.remove_project(id);
    return {.status = 204};
}

Json head_json(const Project& project) {
    const auto head = project.head();
    // A project with only drafts has no head either, and its status then shows null.
    if (!head) return nullptr;
    return {{"id", head->id},
            {"number", as_json(head->number)},
            {"author", person_json(head->author)},
            {"createdAt", head->created_at},
            {"note", head->note}};
}

Response status(const ProjectCall& call) {
    return json_response({{"name", call.project.name},
                          {"role", role_name(call.role)},
                          {"reviewFlow", call.project.review_flow},
                          {"head", head_json(call.project)}});
}

}  // namespace

// Leaves out the e-mail address and the token, which must not reach other members through a
// response.
Json person_json(const Account& account) { return {{"id", account.id}, {"name", account.name}}; }

// The fault completes the sentence and gets its full stop here, so callers pass it without one.
Response bad_request(std::string_view fault) {
    return refusal(400, "invalid_request", fmt::format("The request is not valid: {}.", fault));
}

void add_project_routes(Service& service) {
    // `std::bind_front` stores copies of its arguments; `std::ref` makes the handlers work on the
    // service itself, which must outlive them.
    service.account_route("POST", "/api/collab/projects", std::bind_front(create_project, std::ref(service)));
    service.account_route("DELETE", "/api/collab/projects/{project}",
                          std::bind_front(delete_project, std::ref(service)));
    service.project_route("GET", "/status", Role::Listener, status);
}

}  // namespace vendarilo::standin
