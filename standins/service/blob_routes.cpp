#include "base/digest.hpp"
#include "base/json_record.hpp"
#include "standins/service/routes.hpp"

namespace vendarilo::standin {
namespace {

constexpr std::size_t longest_list = 500;

struct ListedBlob {
    std::string sha256;
    std::uint64_t size = 0;

    static auto json_fields() { return fields(field("sha256", &ListedBlob::sha256), field("size", &ListedBlob::size)); }
};

using BlobList = std::vector<ListedBlob>;

auto with_list(Response (*handler)(const ProjectCall&, const BlobList&)) {
    return [handler](const ProjectCall& call) {
        const auto list = from_json<BlobList>(member(call.request.json(), "files"));
        if (!list) return bad_request(list.error());
        if (list->size() > longest_list) return bad_request("it lists too many files");
        return handler(call, *list);
    };
}

Response check(const ProjectCall& call, const BlobList& list) {
    auto missing = Json::array();
    for (const auto& blob : list) {
        if (call.project.blobs.contains(blob.sha256)) continue;
        missing.push_back({{"sha256", blob.sha256}, {"uploadUrl", storage_link(call, blob.sha256)}});
    }
    return json_response({{"missing", missing}});
}

Response commit(const ProjectCall& call, const BlobList& list) {
    for (const auto& blob : list) {
        auto upload = call.project.uploads.extract(blob.sha256);
        if (call.project.blobs.contains(blob.sha256)) continue;
        if (!upload || upload.mapped()->size() != blob.size || hex(sha256(*upload.mapped())) != blob.sha256) {
            return refusal(409, "missing_files", "A file did not arrive intact. Try again.");
        }
        call.project.blobs.insert(std::move(upload));
    }
    return {.status = 204};
}

Response links(const ProjectCall& call, const BlobList& list) {
    auto files = Json::array();
    for (const auto& blob : list) {
        if (!call.project.blobs.contains(blob.sha256)) continue;
        files.push_back({{"sha256", blob.sha256}, {"url", storage_link(call, blob.sha256)}});
    }
    return json_response({{"files", files}});
}

/// Storage is another party, which must never see a sign-in.
Response storage(Service& service, Request& request) {
    if (request.headers.contains("authorization")) return {.status = 400};
    const auto& digest = request.placeholders.at("sha256");
    Response response{.status = 404};
    service.change_project(request.placeholders.at("project"), [&](Project& project) {
        if (request.method == "PUT") {
            project.uploads[digest] = std::make_shared<const std::string>(std::move(request.body));
            response = {};
        } else if (project.blobs.contains(digest)) {
            response = {.shared_body = project.blobs.at(digest)};
        }
    });
    return response;
}

}  // namespace

std::string storage_link(const ProjectCall& call, std::string_view sha256) {
    return fmt::format("{}/storage/{}/{}", call.origin, call.project.id, sha256);
}

void add_blob_routes(Service& service) {
    service.project_route("POST", "/blobs/check", Role::Editor, with_list(check));
    service.project_route("POST", "/blobs/commit", Role::Editor, with_list(commit));
    service.project_route("POST", "/blobs/links", Role::Listener, with_list(links));
    for (const auto* const method : {"GET", "PUT"}) {
        service.route(method, "/storage/{project}/{sha256}", std::bind_front(storage, std::ref(service)));
    }
}

}  // namespace vendarilo::standin
