/*
 * Keeps accounts and projects in memory behind one lock and answers HTTP requests from them. A
 * request for a project passes through account_route, which finds the account, then through
 * project_route, which checks membership and role and calls the handler with the lock held.
 * Handlers reach the project through their ProjectCall, while the public methods for tests and
 * other routes each take the lock themselves.
 */
#include "standins/service/service.hpp"

#include "base/digest.hpp"
#include "base/text.hpp"
#include "standins/service/routes.hpp"

namespace vendarilo::standin {
namespace {

std::string name_in(std::string_view email) {
    const auto name = split(email, '@').front();
    return ascii_upper(name.substr(0, 1)).append(name.substr(std::min<std::size_t>(1, name.size())));
}

// Stores the content as a blob of the project and gives the manifest's entry for it. The sha256 is
// the key by which the content is found again.
Json stored_entry(Project& project, const std::string& path, const std::string& content) {
    return {{"path", path}, {"sha256", project.add_blob(content)}, {"size", content.size()}};
}

}  // namespace

Service::Service(std::uint16_t port) : HttpServer(port) {
    add_project_routes(*this);
    add_version_routes(*this);
    add_review_routes(*this);
    add_blob_routes(*this);
    add_relay_routes(*this);
    add_page_routes(*this);
}

Account Service::add_account(const std::string& email, const std::string& token) {
    const auto name = name_in(email);
    // The id comes from the address alone, so adding the same address again changes the token and
    // keeps id and name. Memberships go by address and are not touched.
    return data_.lock()->accounts[email] = {email, token, "user-" + hex(sha256(email)).substr(0, 8), name};
}

// The token is replaced by a random one that nobody is told. The account and its memberships stay.
void Service::revoke_token(const std::string& email) { data_.lock()->accounts.at(email).token = random_id(); }

/// An address is the same however its letters are cased, as with every service that signs in by email.
std::optional<Account> Service::signed_in(const Request& request) const {
    const auto given = request.header("authorization");
    constexpr std::string_view scheme = "Basic ";
    const auto pair = given.starts_with(scheme) ? from_base64(given.substr(scheme.size())) : std::nullopt;
    const auto colon = pair ? pair->find(':') : std::string::npos;
    if (colon == std::string::npos) return std::nullopt;

    const auto email = to_lower(std::string_view(*pair).substr(0, colon));
    const auto token = std::string_view(*pair).substr(colon + 1);
    const auto data = data_.lock();
    // Accounts are keyed by the address as it was given, so a lookup by the lowered address could
    // miss; both sides are lowered and compared one by one.
    for (const auto& [known, account] : data->accounts) {
        if (to_lower(known) == email && account.token == token) return account;
    }
    return std::nullopt;
}

void Service::account_route(std::string method, std::string path,
                            std::function<Response(Request&, const Account&)> handler) {
    route(std::move(method), std::move(path), [this, handler = std::move(handler)](Request& request) {
        const auto account = signed_in(request);
        return account ? handler(request, *account) : Response{.status = 401};
    });
}

void Service::project_route(std::string method, const std::string& rest, Role least,
                            std::function<Response(const ProjectCall&)> handler) {
    const auto serve = [this, least, handler = std::move(handler)](const Request& request, const Account& account) {
        // Held until the handler has returned. The project reference stays valid that long and the
        // handler's changes appear as one step, but a handler that waits would hold up the whole
        // service.
        const auto data = data_.lock();
        const auto found = data->projects.find(request.placeholders.at("project"));
        // Someone who is not a member gets the same answer as for an unknown project, and so does
        // not learn that it exists.
        if (found == data->projects.end() || !found->second.members.contains(account.email)) {
            return refusal(404, "not_found", "This project does not exist.");
        }
        auto& project = found->second;
        const auto role = project.members.at(account.email);
        // This relies on the enumerators of Role being ordered from the fewest rights to the most.
        if (role < least) return refusal(403, "forbidden", "Your role in this project does not allow that.");
        return handler({request, account, role, project, origin(), now(*data)});
    };
    account_route(std::move(method), "/api/collab/projects/{project}" + rest, serve);
}

std::string Service::add_project(const std::string& owner_email, const std::string& name) {
    const auto data = data_.lock();
    // The first id ends in 000000000001. The counter does not go back when a project is removed,
    // so an id is not given out twice.
    auto id = fmt::format("00000000-0000-4000-8000-{:012}", ++data->projects_made);
    data->projects[id] = {.id = id, .name = name, .members = {{owner_email, Role::Owner}}};
    return id;
}

void Service::remove_project(const std::string& id) { data_.lock()->projects.erase(id); }

void Service::add_member(const std::string& id, const std::string& email, Role role) {
    data_.lock()->projects.at(id).members[email] = role;
}

void Service::set_review_flow(const std::string& id, bool on) { data_.lock()->projects.at(id).review_flow = on; }

// One lock spans the whole method, so no other version can come between reading the head and
// appending to it. The author needs an account but not a membership.
Version Service::add_version(const std::string& id, const std::string& author_email, const Seed& seed) {
    const auto data = data_.lock();
    auto& project = data->projects.at(id);
    const auto set = stored_entry(project, seed.set_name, seed.set);
    auto files = Json::array();
    for (const auto& [path, content] : seed.files) files.push_back(stored_entry(project, path, content));
    const Json live{{"creator", "Ableton Live " + seed.live_release}, {"release", seed.live_release}};

    // Read before the append, which adds the new version. The first version of a project has no
    // parent.
    const auto head = project.head();
    return project.append({.kind = "main",
                           .parent_id = head ? std::optional(head->id) : std::nullopt,
                           .author = data->accounts.at(author_email),
                           .created_at = now(*data),
                           .set_name = seed.set_name,
                           .set_sha256 = set.at("sha256").get<std::string>(),
                           .manifest = {{"schema", 1}, {"set", set}, {"live", live}, {"files", files}}});
}

std::vector<std::string> Service::project_ids() const {
    const auto data = data_.lock();
    std::vector<std::string> ids;
    ids.reserve(data->projects.size());
    for (const auto& entry : data->projects) ids.push_back(entry.first);
    return ids;
}

Project Service::project(const std::string& id) const { return data_.lock()->projects.at(id); }

bool Service::change_project(const std::string& id, const std::function<void(Project&)>& change) {
    const auto data = data_.lock();
    const auto found = data->projects.find(id);
    if (found == data->projects.end()) return false;
    change(found->second);
    return true;
}

void Service::set_time(WallTime time) { data_.lock()->time = time; }

// Does not lock: the caller passes the Data that it has already locked.
std::string Service::now(const Data& data) { return iso(data.time.value_or(clock().wall_time())); }

}  // namespace vendarilo::standin
