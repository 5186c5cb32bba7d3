#pragma once

#include "standins/service/http_server.hpp"
#include "standins/service/project.hpp"

namespace vendarilo::standin {

/// A member's request about a project. The service is locked for as long as the call lasts.
struct ProjectCall {
    const Request& request;
    const Account& account;
    Role role;
    Project& project;

    /// The service's origin and its present time.
    std::string origin;
    std::string now;
};

/// A version that a test puts straight into a project's main line, on top of the head.
struct Seed {
    std::string set;
    std::string set_name = "Song.als";

    /// Contents by path.
    std::map<std::string, std::string> files;
    std::string live_release = "12.1";
};

/// The service, in memory. To give it more routes, see routes.hpp.
class Service : public HttpServer {
public:
    explicit Service(std::uint16_t port = 0);
    ~Service() { shut_down(); }

    /// Makes an account, or gives it another device token. "ann@example.com" is called "Ann".
    Account add_account(const std::string& email, const std::string& token);

    /// The account's device token is refused from now on.
    void revoke_token(const std::string& email);

    /// Whose e-mail address and device token the request's Authorization header holds.
    std::optional<Account> signed_in(const Request& request) const;

    /// A route that answers 401 to all but an account.
    void account_route(std::string method, std::string path, std::function<Response(Request&, const Account&)> handler);

    /// A route below a project's path, such as "/status", for members of at least that role.
    void project_route(std::string method, const std::string& rest, Role least,
                       std::function<Response(const ProjectCall&)> handler);

    // For tests and routes. An unknown project or account throws.

    /// Gives the new project's id, a UUID.
    std::string add_project(const std::string& owner_email, const std::string& name);
    void remove_project(const std::string& id);
    void add_member(const std::string& id, const std::string& email, Role role);
    void set_review_flow(const std::string& id, bool on);
    Version add_version(const std::string& id, const std::string& author_email, const Seed& seed);

    std::vector<std::string> project_ids() const;

    /// A copy of the project as it is now: `service.project(id).head()`.
    Project project(const std::string& id) const;

    /// Runs `change` under the service's lock; false when there is no such project.
    bool change_project(const std::string& id, const std::function<void(Project&)>& change);

    /// New versions are dated by this time instead of the real one.
    void set_time(WallTime time);

private:
    struct Data {
        std::map<std::string, Account> accounts;
        std::map<std::string, Project> projects;
        int projects_made = 0;
        std::optional<WallTime> time;
    };

    std::string now(const Data& data);

    Guarded<Data> data_;
};

}  // namespace vendarilo::standin
