/*
 * Answers three POST routes that stand in for a second person or a second computer. Each handler
 * checks the request's JSON first, then either sends line commands over a local socket below
 * `home` or reads and changes a project through the service's public methods. Failures travel as a
 * Result up to response_to, which turns them into a 400 with the failure's sentence.
 */
#include "standins/service/rehearsal.hpp"

#include <algorithm>

#include "base/json_record.hpp"
#include "base/line_reader.hpp"
#include "base/socket.hpp"
#include "standins/engine/toy_set.hpp"

namespace vendarilo::standin {
namespace {

constexpr std::size_t longest_answer = std::size_t{1} << 20;

Result<ToyTrack> edit_in(const Request& request) {
    const auto body = request.json();
    ToyTrack edit{text_of(member(body, "track")).value_or(""), text_of(member(body, "notes")).value_or("")};
    // A tab separates the fields of the command that save_in_live builds, and a line break ends
    // it. A name such as "a\tb" would make four fields out of three. Empty notes are allowed, and
    // missing ones count as empty.
    if (edit.name.empty() || (edit.name + edit.notes).find_first_of("\t\n") != std::string::npos) {
        return fail("Give a track's name and its notes, without tabs or line breaks.");
    }
    return edit;
}

Result<> tell_live(const Path& home, const std::string& request) {
    const auto live = connect_to_path(home / ".stand-ins/live.sock");
    if (!live) return fail("The stand-in Live is not running.");
    TRY(live->write_all(request + "\n"));
    const auto answer = TRY(parse_json(TRY(LineReader(*live, longest_answer).next()).value_or("")));
    if (const auto sentence = text_of(member(answer, "error"))) return fail(*sentence);
    return {};
}

Result<> save_in_live(const Path& home, const Request& request) {
    const auto edit = TRY(edit_in(request));
    // The edit has to succeed first: TRY returns its failure at once, so a refused edit is not
    // followed by a save. Each command opens a connection of its own.
    TRY(tell_live(home, fmt::format("edit\t{}\t{}", edit.name, edit.notes)));
    return tell_live(home, "save");
}

Result<> share_as_bob(Service& service, const Request& request) {
    const auto edit = TRY(edit_in(request));
    const auto project = service.project(request.placeholders.at("project"));
    const auto head = project.head();
    if (!head) return fail("This project has no version yet.");

    auto set = TRY(parse_as<ToySet>(project.set_of(*head)));
    set.track(edit.name).notes = edit.notes;
    Seed seed{.set = set.text(), .set_name = head->set_name, .live_release = set.release()};
    // add_version builds the manifest from the seed alone, so a file of the head that is not
    // copied here would be absent from the new version.
    for (const auto& file : elements(member(head->manifest, "files"))) {
        seed.files[file.at("path").get<std::string>()] = *project.blobs.at(file.at("sha256").get<std::string>());
    }
    service.add_version(project.id, "bob@example.com", seed);
    return {};
}

/// A second person may then open the project, from a second application signed in as them.
Result<> let_in(Service& service, const Request& request) {
    const auto email = text_of(member(request.json(), "email")).value_or("");
    if (email.empty() || email.find('@') == std::string::npos) return fail("Give the address of the person to let in.");
    const auto& id = request.placeholders.at("project");
    const auto ids = service.project_ids();
    // add_member throws for an unknown project, and this check gives the sender a sentence
    // instead.
    if (std::ranges::find(ids, id) == ids.end()) return fail("This project does not exist.");
    service.add_member(id, email, Role::Editor);
    return {};
}

Response response_to(const Result<>& outcome) {
    return outcome ? json_response(Json::object()) : refusal(400, "rehearsal", outcome.error());
}

}  // namespace

void add_rehearsal_routes(Service& service, const Path& home) {
    // `home` is captured by value because the handler outlives this call.
    service.route("POST", "/rehearsal/save",
                  [home](Request& request) { return response_to(save_in_live(home, request)); });
    service.route("POST", "/rehearsal/{project}/share",
                  [&service](Request& request) { return response_to(share_as_bob(service, request)); });
    service.route("POST", "/rehearsal/{project}/members",
                  [&service](Request& request) { return response_to(let_in(service, request)); });
}

}  // namespace vendarilo::standin
