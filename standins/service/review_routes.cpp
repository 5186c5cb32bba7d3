/*
 * Lists a project's reviews and lets the author of a draft ask for one. Both handlers run through
 * project_route, which holds the service's lock, so they read and change the project's reviews
 * directly.
 */
#include "base/text.hpp"
#include "standins/service/routes.hpp"

namespace vendarilo::standin {
namespace {

Response list_reviews(const ProjectCall& call) {
    const bool only_open = call.request.parameter("status") == "open";
    auto reviews = Json::array();
    for (const auto& review : call.project.reviews) {
        if (only_open && !review.open) continue;
        reviews.push_back({{"id", review.id},
                           {"author", person_json(review.author)},
                           {"note", review.note},
                           {"draft", {{"id", review.draft_id}}}});
    }
    return json_response({{"reviews", reviews}});
}

Response ask_for_review(const ProjectCall& call) {
    const auto body = call.request.json();
    const auto draft = call.project.version(text_of(member(body, "draftId")).value_or(""));
    const auto note = text_of(member(body, "note"));
    // An unknown version, one that is no draft and somebody else's draft all get the same answer.
    if (!draft || draft->kind != "draft" || draft->author.id != call.account.id) {
        return bad_request("that is not a draft of yours");
    }
    // The limit counts code points, not bytes: 500 times "ä" is 1000 bytes of UTF-8 and still
    // fits.
    if (!note || code_points(*note).size() > longest_note) return bad_request("the note is missing or too long");

    auto& reviews = call.project.reviews;
    // With two reviews in the list the next is review-3. The ids stay unique only as long as no
    // review is removed.
    reviews.push_back({fmt::format("review-{}", reviews.size() + 1), call.account, draft->id, *note});
    return json_response({{"id", reviews.back().id}}, 201);
}

}  // namespace

void add_review_routes(Service& service) {
    service.project_route("GET", "/reviews", Role::Listener, list_reviews);
    service.project_route("POST", "/reviews", Role::Editor, ask_for_review);
}

}  // namespace vendarilo::standin
