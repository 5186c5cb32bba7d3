/*
 * Serves a project's versions: posting one, its details, the links to download it, and the merge
 * base of two. The handlers run through project_route, with the project locked and the member's
 * role checked. Routes with {version} in their path share one lookup, which answers 404 before the
 * describing function is called.
 */
#include "base/json_record.hpp"
#include "standins/service/new_version.hpp"
#include "standins/service/routes.hpp"

namespace vendarilo::standin {
namespace {

Response unknown_version() { return refusal(404, "not_found", "This version does not exist."); }

// Turns a function that describes a version into a handler for project_route. The function can
// rely on the version's existence, and its route must have a {version} placeholder.
auto with_version(Json (*describe)(const ProjectCall&, const Version&)) {
    return [describe](const ProjectCall& call) {
        const auto version = call.project.version(call.request.placeholders.at("version"));
        return version ? json_response(describe(call, *version)) : unknown_version();
    };
}

Json details(const ProjectCall& /*call*/, const Version& version) {
    return {{"version",
             {{"id", version.id},
              {"number", as_json(version.number)},
              {"manifest", version.manifest},
              {"createdAt", version.created_at}}}};
}

Json download_links(const ProjectCall& call, const Version& version) {
    // Files are named by their "path" and the set by "name", so the key is a parameter. Hash and
    // size come from the manifest's entry, and the link is made from the same hash.
    const auto link = [&](const Json& entry, const char* key, const Json& name) {
        return Json{{key, name},
                    {"sha256", member(entry, "sha256")},
                    {"size", member(entry, "size")},
                    {"url", storage_link(call, text_of(member(entry, "sha256")).value_or(""))}};
    };
    auto files = Json::array();
    for (const auto& file : elements(member(version.manifest, "files"))) {
        files.push_back(link(file, "path", member(file, "path")));
    }
    return {{"set", link(member(version.manifest, "set"), "name", version.set_name)},
            {"files", files},
            {"live", member(version.manifest, "live")}};
}

Response merge_base(const ProjectCall& call) {
    const auto a = call.request.parameter("a");
    const auto b = call.request.parameter("b");
    // Both ids are looked up first, so the project's merge_base is asked only about versions that
    // it has. A missing parameter is looked up like any other id.
    if (!call.project.version(a) || !call.project.version(b)) return unknown_version();
    return json_response({{"versionId", as_json(call.project.merge_base(a, b))}});
}

}  // namespace

void add_version_routes(Service& service) {
    service.project_route("POST", "/versions", Role::Editor, post_version);
    service.project_route("GET", "/versions/{version}", Role::Listener, with_version(details));
    service.project_route("POST", "/versions/{version}/download", Role::Listener, with_version(download_links));
    service.project_route("GET", "/merge-base", Role::Listener, merge_base);
}

}  // namespace vendarilo::standin
