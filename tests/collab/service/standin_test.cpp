/*
 * Posts versions, reviews and merge-base queries as people with different roles and checks what
 * the service accepts, refuses and links together. The fixture gives Ann's project a first version
 * and makes Bob an editor; the tests then derive requests from that version by laying a patch over
 * a valid body. Accepted posts move the state that later lines rely on, so the order of the steps
 * within a test matters.
 */
#include "tests/collab/service/service_fixture.hpp"

// Every flow is judged against the stand-in service, so its rules are tested too, through the real client.
namespace vendarilo::test {
namespace {

using standin::Role;
namespace records = collab::api;

class StandInService : public WithService {
protected:
    // Signs the same computer in a second time; api was made before that and keeps acting as Ann.
    collab::Api bob = client_of("bob@example.com");
    standin::Version first = service.add_version(project, "ann@example.com", {"set", "Song.als", {{"kick.wav", "k"}}});

    void SetUp() override { service.add_member(project, "bob@example.com", Role::Editor); }

    /// A request for a version like the first, with `patch` laid over it.
    Json version(const std::string& kind, const std::string& parent, const Json& patch = Json::object()) const {
        Json body{{"kind", kind},
                  {"parentId", parent},
                  {"manifest", first.manifest},
                  {"set", {{"name", "Song.als"}, {"sha256", first.set_sha256}, {"size", 3}}}};
        // A merge patch joins objects key by key, replaces arrays whole and removes keys set to
        // null. So {"manifest": {"files": []}} empties the files but keeps the rest of the
        // manifest, and a null parentId yields a version without a parent.
        body.merge_patch(patch);
        return body;
    }

    collab::ApiResult<records::Created> post(const collab::Api& who, const Json& body) const {
        return who.post<records::Created>(path("/versions"), body);
    }

    std::string refusal(const collab::Api& who, const Json& body) const {
        const auto created = post(who, body);
        return created ? "(accepted)" : created.error().code;
    }
};

TEST_F(StandInService, DescribesItsVersionsInTheClientsRecords) {
    const auto status = must(bob.get<records::Status>(path("/status")));
    EXPECT_EQ(std::tuple(status.role, status.name), std::tuple("editor", "Night Drive"));
    EXPECT_EQ(std::tuple(must(status.head).id, must(status.head).author.name), std::tuple(first.id, "Ann"));
    EXPECT_FALSE(status.review_flow);

    const auto detail = must(bob.get<records::VersionBody>(path("/versions/" + first.id))).version;
    EXPECT_EQ(detail.number, 1);
    EXPECT_EQ(detail.manifest, first.manifest);

    const auto links = must(bob.post<records::Download>(path("/versions/" + first.id + "/download"), Json::object()));
    EXPECT_EQ(links.live.release, "12.1");
    EXPECT_EQ(links.files.at(0).path, "kick.wav");
    auto storage = collab::http_client(app);
    EXPECT_EQ(must(storage.send({.url = links.set.url})).body, "set");
    // The link works without a sign-in, and an Authorization header gets it refused, so a client
    // that sent its token along to storage would be noticed.
    EXPECT_EQ(must(storage.send({.url = links.set.url, .headers = {{"Authorization", "x"}}})).status, 400);
}

TEST_F(StandInService, RefusesWhatTheServiceRefuses) {
    // Bob, an editor, may not drop kick.wav from main, and the error names the lost path. Ann, the
    // owner, may send the same body below.
    const auto without_files = version("main", first.id, json(R"({"manifest": {"files": []}})"));
    EXPECT_THAT(post(bob, without_files).error().paths(), testing::ElementsAre("kick.wav"));
    EXPECT_EQ(refusal(bob, without_files), "files_removed");
    EXPECT_EQ(refusal(bob, version("draft", first.id, json(R"({"manifest": {"live": {"release": "11.3"}}})"))),
              "version_mismatch");
    EXPECT_EQ(refusal(bob, version("draft", first.id, json(R"({"manifest": {"files": [{"sha256": "0"}]}})"))),
              "missing_files");
    EXPECT_EQ(refusal(bob, version("draft", "nowhere")), "invalid_request");
    EXPECT_EQ(refusal(client_of("eve@example.com"), version("draft", first.id)), "not_found");

    // Becomes number 2, as the refused posts used up no number. Main has now moved on, so first is
    // behind as a parent for main, while a kept version may still start from it and gets no
    // number.
    EXPECT_EQ(must(post(api, without_files)).number, 2);
    EXPECT_EQ(refusal(bob, version("main", first.id)), "behind");
    EXPECT_EQ(must(post(bob, version("kept", first.id))).number, std::nullopt);

    service.add_member(project, "bob@example.com", Role::Listener);
    EXPECT_EQ(refusal(bob, version("draft", first.id)), "forbidden");
}

TEST_F(StandInService, FindsTheMergeBaseAlongBothParents) {
    const auto base_of = [&](const std::string& a, const std::string& b) {
        return must(api.get<records::MergeBase>(path(fmt::format("/merge-base?a={}&b={}", a, b)))).version_id;
    };
    const auto draft = must(post(bob, version("draft", first.id))).id;
    const auto second = must(post(api, version("main", first.id))).id;
    EXPECT_EQ(base_of(draft, second), first.id);

    const auto merged = must(post(bob, version("draft", draft, {{"secondParentId", second}}))).id;
    const auto third = must(post(api, version("main", second))).id;
    // merged has the parents draft and second, and third follows second. A search along first
    // parents alone would go from merged through draft to first and miss the nearer base.
    EXPECT_EQ(base_of(merged, third), second);
    EXPECT_EQ(base_of(third, third), third);

    const auto stranger = must(post(bob, version("draft", "", {{"parentId", nullptr}}))).id;
    // Without a shared ancestor the request still succeeds, with no id in the answer.
    EXPECT_EQ(base_of(stranger, third), std::nullopt);
}

TEST_F(StandInService, UnderTheReviewFlowAnEditorReachesMainOnlyThroughAReview) {
    const auto open_reviews = [&] { return must(api.get<records::Reviews>(path("/reviews?status=open"))).reviews; };
    service.set_review_flow(project, true);
    EXPECT_EQ(refusal(bob, version("main", first.id)), "review_required");

    const auto draft = must(post(bob, version("draft", first.id))).id;
    const auto review = must(bob.post<records::Created>(path("/reviews"), {{"draftId", draft}, {"note", "Hi"}})).id;
    EXPECT_EQ(open_reviews().at(0).draft.id, draft);

    const auto accepted = must(post(api, version("main", first.id, {{"reviewId", review}}))).id;
    EXPECT_THAT(open_reviews(), testing::IsEmpty());
    // The parent is the newest main version, so the post is not behind; it fails because the
    // accepted version closed the review.
    EXPECT_EQ(refusal(api, version("main", accepted, {{"reviewId", review}})), "review_closed");
}

}  // namespace
}  // namespace vendarilo::test
