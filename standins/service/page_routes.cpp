#include <set>

#include "base/digest.hpp"
#include "base/files.hpp"
#include "base/guarded.hpp"
#include "base/text.hpp"
#include "base/url.hpp"
#include "standins/service/routes.hpp"

namespace vendarilo::standin {
namespace {

std::string media_type(std::string_view name) {
    if (name.ends_with(".js")) return "text/javascript";
    return name.ends_with(".css") ? "text/css" : "text/html";
}

/// Read for each request, so that a page can be edited while the application runs.
Response page_file(const std::string& name) {
    auto content = read_file(Path(PAGES_FOLDER) / Path(name).filename());
    if (!content) return {.status = 404};
    return content_response(media_type(name), std::move(*content));
}

/// The e-mail addresses that have signed in through the setup page.
using SignedIn = Guarded<std::set<std::string>>;

/// Ann first, then Bob in a second run, as the README tells: the form suggests the first of them who has not signed in.
Response setup_page(const SignedIn& signed_in) {
    auto page = page_file("setup.html");
    const auto people = signed_in.copy();
    const bool bobs_turn = people.contains("ann@example.com") && !people.contains("bob@example.com");
    const auto* const suggested = bobs_turn ? "bob@example.com" : "ann@example.com";
    page.body = replace_all(page.body, R"(value="ann@example.com")", fmt::format(R"(value="{}")", suggested));
    return page;
}

/// Anybody may sign in as anybody. The token of ann@example.com is "dev_ann".
Response sign_in(Service& service, SignedIn& signed_in, const Request& request) {
    const auto email = text_of(member(request.json(), "email"));
    if (!email) return bad_request("email");
    signed_in.lock()->insert(*email);
    const auto account = service.add_account(*email, "dev_" + encode_query(split(*email, '@').front()));
    return json_response({{"email", account.email}, {"token", account.token}, {"id", random_id()}});
}

Json open_reviews(const Project& project) {
    auto reviews = Json::array();
    for (const auto& review : project.reviews) {
        if (review.open) reviews.push_back({{"id", review.id}, {"author", review.author.name}, {"note", review.note}});
    }
    return reviews;
}

/// Every project with its main line, newest version first. The pages have no session, so they see them all.
Response list_projects(const Service& service) {
    auto projects = Json::array();
    for (const auto& id : service.project_ids()) {
        const auto project = service.project(id);
        auto versions = Json::array();
        for (const auto& version : project.versions_of_kind("main")) {
            versions.insert(versions.begin(), Json{{"id", version.id},
                                                   {"number", *version.number},
                                                   {"author", version.author.name},
                                                   {"note", version.note}});
        }
        projects.push_back(
            {{"id", id}, {"name", project.name}, {"versions", versions}, {"reviews", open_reviews(project)}});
    }
    return json_response(projects);
}

}  // namespace

void add_page_routes(Service& service) {
    const auto page = [&](const char* path, const char* file) {
        service.route("GET", path, [file](Request&) { return page_file(file); });
    };
    page("/", "home.html");
    const auto signed_in = std::make_shared<SignedIn>();
    service.route("GET", "/desktop/setup", [signed_in](Request&) { return setup_page(*signed_in); });
    page("/app", "home.html");
    page("/app/settings/desktop", "settings.html");
    page("/app/shared/{id}", "project.html");

    service.route("GET", "/pages/{name}", [](Request& request) { return page_file(request.placeholders.at("name")); });
    service.route("GET", "/desktop/projects", [&service](Request&) { return list_projects(service); });
    service.route("POST", "/desktop/sign-in",
                  [&service, signed_in](Request& request) { return sign_in(service, *signed_in, request); });
}

}  // namespace vendarilo::standin
