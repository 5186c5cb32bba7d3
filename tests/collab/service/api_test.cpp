#include "tests/collab/service/service_fixture.hpp"

namespace vendarilo::test {
namespace {

using collab::ApiResult;
using standin::Fault;
namespace records = collab::api;

/// "code status", or "ok".
template <class T>
std::string verdict(const ApiResult<T>& result) {
    // The status is 0 when no HTTP status came back, as in "offline 0", or when nothing was sent,
    // as in "bad_request 0".
    return result ? "ok" : fmt::format("{} {}", result.error().code, result.error().status);
}

class ServiceClient : public WithService {
protected:
    template <class Answer>
    ApiResult<Answer> answered(int status, const std::string& body) {
        service.inject(Fault::status(status, body));
        return api.get<Answer>("/anything");
    }
};

TEST_F(ServiceClient, NeedsASignIn) {
    Computer other;
    EXPECT_EQ(failure_of(collab::Api::from_sign_in(other.app)), "Sign in first.");

    service.revoke_token("ann@example.com");
    EXPECT_EQ(failure_of(api.get<records::Status>(path("/status"))), "Sign in to Vendarilo on this computer again.");
}

TEST_F(ServiceClient, PostsCompactJsonWithItsHeaders) {
    const auto created = must(api.post<records::Created>("/api/collab/projects", json(R"({"name": "Bä", "a": [1]})")));
    EXPECT_EQ(service.project(created.id).name, "Bä");

    const auto request = service.requests().at(0);
    // Keys come out sorted, spaces go, and ä stays plain UTF-8 instead of becoming an escape.
    EXPECT_EQ(request.body, R"({"a":[1],"name":"Bä"})");
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_EQ(request.header("user-agent"), "Vendarilo desktop");

    must(api.delete_at(records::project_path(created.id)));
    EXPECT_THAT(service.project_ids(), testing::ElementsAre(project));
}

TEST_F(ServiceClient, ABodyThatCannotBeWrittenIsNotSent) {
    // A lone 0xff byte is not valid UTF-8, so the JSON cannot be written out and the error arises
    // before there is a request.
    EXPECT_EQ(verdict(api.post<records::Created>("/api/collab/projects", {{"name", "\xff"}})), "bad_request 0");
    EXPECT_THAT(service.requests(), testing::IsEmpty());
}

TEST_F(ServiceClient, TurnsEveryBadAnswerIntoACodeAndASentence) {
    struct Case {
        int status;
        std::string body, code, message;
    };
    const std::string not_understood = "Vendarilo's server sent an answer this app does not understand.";
    // Text in "error" becomes the code; null gives an empty code, and a number falls back to
    // http_error. A "message" replaces the sentence chosen by status. The last three bodies have a
    // good status but fail strict reading: text after the object, a key given twice, 1.0 where a
    // whole number is due.
    for (const auto& [status, body, code, message] : std::vector<Case>{
             {409, R"({"error": "behind"})", "behind", "Something went wrong. Try again."},
             {400, R"({"message": "No.", "error": null})", "", "No."},
             {401, "<html>", "http_error", "Sign in to Vendarilo on this computer again."},
             {403, R"({"error": 7})", "http_error", "Vendarilo's server refused this. Try again later."},
             {500, "", "http_error", "Vendarilo's server answered with an error (500). Try again."},
             {204, "", "http_error", "Vendarilo's server answered with an error (204). Try again."},
             {200, R"({"id": "a"} x)", "bad_answer", not_understood},
             {201, R"({"id": "a", "id": "b"})", "bad_answer", not_understood},
             {200, R"({"id": "a", "number": 1.0})", "bad_answer", not_understood},
         }) {
        const auto result = answered<records::Created>(status, body);
        EXPECT_EQ(verdict(result), fmt::format("{} {}", code, status)) << body;
        EXPECT_EQ(failure_of(result), message) << body;
    }

    // The number among the paths is skipped, and the rest keep the server's order.
    const auto removed = answered<records::Created>(403, R"({"details": {"paths": ["b", 1, "a"]}})");
    EXPECT_THAT(removed.error().paths(), testing::ElementsAre("b", "a"));
}

TEST_F(ServiceClient, ReadsEachRecordByItsOwnRules) {
    EXPECT_EQ(verdict(answered<records::Empty>(204, "")), "ok");
    EXPECT_EQ(verdict(answered<records::Empty>(200, " null ")), "ok");
    EXPECT_EQ(verdict(answered<records::Empty>(200, "{}")), "bad_answer 200");

    // Status falls back to defaults for a missing body or a role of the wrong type, but a head
    // that is present must be complete and free of repeated keys.
    for (const auto& lenient : {answered<records::Status>(204, ""), answered<records::Status>(200, R"({"role": 3})")}) {
        const auto status = must(lenient);
        EXPECT_EQ(std::tuple(status.role, status.name, status.head.has_value()),
                  std::tuple("listener", "Project", false));
    }
    EXPECT_EQ(verdict(answered<records::Status>(200, R"({"head": "v"})")), "bad_answer 200");
    EXPECT_EQ(verdict(answered<records::Status>(200, R"({"head": {"id": "v", "number": 1}})")), "bad_answer 200");
    EXPECT_EQ(verdict(answered<records::Status>(
                  200, R"({"head": {"id": "v", "number": 1, "number": 2, "author": {"id": "u", "name": "U"}}})")),
              "bad_answer 200");

    // The outer brace stays open so that a case can add a field: live may be an empty object but
    // not absent.
    const std::string set = R"({"set": {"name": "a", "sha256": "b", "size": 1, "url": "c"})";
    EXPECT_EQ(verdict(answered<records::Download>(200, set + R"(, "live": {}})")), "ok");
    EXPECT_EQ(verdict(answered<records::Download>(200, set + "}")), "bad_answer 200");

    const std::string review = R"({"id": "r", "author": {"id": "u", "name": "U"}, "draft": {"id": "d"})";
    EXPECT_EQ(verdict(answered<records::Review>(200, review + "}")), "ok");
    EXPECT_EQ(verdict(answered<records::Review>(200, review + R"(, "note": null})")), "bad_answer 200");
    EXPECT_EQ(verdict(answered<records::VersionBody>(200, R"({"version": {"manifest": null}})")), "ok");

    // delete_at does not judge the body of a success, so HTML passes here.
    service.inject(Fault::status(200, "<html>"));
    EXPECT_EQ(verdict(api.delete_at("/anything")), "ok");
}

TEST_F(ServiceClient, SurvivesABrokenConnectionAndNeverRepeatsARequest) {
    const auto create = [&] { return api.post<records::Created>("/api/collab/projects", {{"name", "B"}}); };
    must(api.get<records::Status>(path("/status")));

    service.inject(Fault::lost_answer());
    EXPECT_EQ(verdict(create()), "offline 0");
    // The fixture's project plus the one whose answer got lost; a client that repeated the request
    // would have made a third.
    EXPECT_EQ(service.project_ids().size(), 2U);

    // The status arrived before the cut, so this is a bad answer with 201, not "offline 0".
    service.inject(Fault::cut_body());
    EXPECT_EQ(verdict(create()), "bad_answer 201");

    service.stop();
    EXPECT_EQ(failure_of(create()), cannot_reach);
    service.start();
    EXPECT_EQ(verdict(create()), "ok");
}

TEST_F(ServiceClient, GivesUpOnASilentService) {
    service.inject(Fault::silence());
    auto status = computer.in_background([&] { return api.get<records::Status>(path("/status")); });
    ASSERT_TRUE(eventually([&] {
        // Time moves once the service has taken the request; an earlier jump could be spent before
        // the request began to wait.
        if (service.faults_struck() == 1) computer.network_clock.advance(120s);
        return status.wait_for(0s) == std::future_status::ready;
    }));
    EXPECT_EQ(verdict(status.get()), "offline 0");
}

}  // namespace
}  // namespace vendarilo::test
