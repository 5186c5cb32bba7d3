/*
 * Runs the HTTP client against a local server that can be told to misbehave: redirect, cut a body,
 * drop a connection or fall silent. Silence is measured on the computer's network clock, which the
 * tests move by hand, so limits of minutes pass at once. held_by starts a request in the
 * background and returns once the fault has struck; the test then moves or stops the clock, or
 * releases the server, and takes the outcome from the future.
 */
#include "base/http.hpp"

#include "standins/service/http_server.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

using standin::Fault;

class Http : public testing::Test {
protected:
    // The order of these members matters: the clock refers into the computer, the client is built
    // on the clock, and the address comes from the server.
    standin::HttpServer server;
    Computer computer;
    ManualClock& clock = computer.network_clock;
    HttpClient client{clock, {.silence = 120s, .body_size = 100}};
    // Written by the background request while the test thread reads it, hence atomic.
    std::atomic<std::size_t> received = 0;
    std::string url = server.origin() + "/digits";

    void SetUp() override { serve_digits(server); }
    void TearDown() override { computer.stop(); }

    static void serve_digits(standin::HttpServer& on) {
        on.route("*", "/digits", [](auto&) { return standin::Response{.body = "0123456789"}; });
    }

    void redirect_to(const std::string& location, int times = 1) {
        // Status 307 obliges the client to repeat the same method and body at the new place.
        server.inject(Fault::answer({307, {{"Location", location}}, "moved"}), {.times = times});
    }

    /// Starts a request and returns once the fault holds it.
    std::future<Result<HttpResponse>> held_by(const Fault& fault) {
        // Counted before the fault is put in place, so that a strike cannot slip in between and be
        // missed.
        const auto struck = server.faults_struck();
        server.inject(fault);
        // The task uses members only and none of this call's locals, so it may go on after the
        // return.
        auto outcome = computer.in_background([&] {
            return client.stream({.url = url},
                                 [&](int, std::string_view bytes) { return (received += bytes.size()) > 0; });
        });
        if (!eventually([&] { return server.faults_struck() > struck; })) abandon("the request did not arrive");
        return outcome;
    }

    Result<HttpResponse> after_silences(std::future<Result<HttpResponse>> outcome) {
        // Each poll lets another full silence pass. A single step could come before the client has
        // begun to measure, and the request would then never end.
        const auto ended = [&] {
            clock.advance(120s);
            return outcome.wait_for(0s) == std::future_status::ready;
        };
        if (!eventually(ended)) abandon("the request did not end");
        return outcome.get();
    }
};

TEST_F(Http, TheSignInFollowsARedirectOnlyWithinItsOrigin) {
    standin::HttpServer other;
    serve_digits(other);
    const HttpRequest request{.url = url, .headers = {{"Authorization", "secret"}}};

    redirect_to("/digits");
    EXPECT_EQ(must(client.send(request)).body, "0123456789");
    // Request 0 is the one that was redirected; request 1 is the one that followed.
    EXPECT_EQ(server.requests().at(1).header("authorization"), "secret");

    // The other server has its own port, which makes it another origin, so the header must be gone
    // there.
    redirect_to(other.origin() + "/digits");
    EXPECT_EQ(must(client.send(request)).body, "0123456789");
    EXPECT_EQ(other.requests().at(0).header("authorization"), "");
}

TEST_F(Http, ARedirectedUploadSendsTheWholeFileAgain) {
    put_file(computer.home / "file", "content");
    const auto file = must(File::open(computer.home / "file"));
    server.route("PUT", "/echo", [](auto& request) { return standin::Response{.body = request.body}; });

    // The first try may already have read the file to its end, so the second has to begin at its
    // first byte again, all 7 of them.
    redirect_to("/echo");
    EXPECT_EQ(must(client.send({.method = "PUT", .url = url, .file_body = HttpFileBody{&file, 7}})).body, "content");
}

TEST_F(Http, RefusesOtherSchemesEndlessRedirectsAndSmuggledHeaders) {
    put_file(computer.home / "secret", "secret");
    const auto file_url = "file://" + (computer.home / "secret").native();
    EXPECT_FALSE(client.send({.url = file_url}));
    EXPECT_FALSE(client.send({.url = url, .headers = {{"A", "b\r\nC: d"}}}));
    EXPECT_FALSE(client.send({.url = fmt::format("ftp://127.0.0.1:{}/digits", server.port())}));
    // All three were refused before a connection was made, even the one that names this server's
    // own port.
    EXPECT_EQ(server.connections(), 0);

    redirect_to(file_url);
    EXPECT_FALSE(client.send({.url = url}));

    server.clear_requests();
    redirect_to("/digits", standin::always);
    EXPECT_FALSE(client.send({.url = url}));
    // The first request and five redirects that were followed; the next redirect is an error.
    EXPECT_EQ(server.requests().size(), 6U);
}

TEST_F(Http, ABodyThatIsCutOrTooLargeIsIncompleteAndTheClientGoesOn) {
    // The second body is 101 bytes long, one more than the client accepts. Either way the status
    // has arrived, so the result is a response marked incomplete, whereas a dropped connection is
    // an error.
    for (const auto& fault : {Fault::cut_body(), Fault::status(200, std::string(101, 'x'))}) {
        server.inject(fault);
        const auto response = must(client.send({.url = url}));
        EXPECT_EQ(response.status, 200);
        EXPECT_FALSE(response.complete);
    }
    server.inject(Fault::dropped());
    EXPECT_FALSE(client.send({.url = url}));
    EXPECT_TRUE(must(client.send({.url = url})).complete);
}

TEST_F(Http, WaitsThroughASilenceShorterThanTheLimit) {
    auto outcome = held_by(Fault::silence());
    clock.advance(119s);
    // These 300 ms are real time, in which a request that wrongly gave up would show it.
    EXPECT_EQ(outcome.wait_for(300ms), std::future_status::timeout);
    server.release();
    EXPECT_TRUE(must(outcome.get()).complete);
}

TEST_F(Http, ALongerSilenceFailsBeforeTheAnswerAndCutsItAfterwards) {
    EXPECT_FALSE(after_silences(held_by(Fault::silence())));

    auto outcome = held_by(Fault::stalled_body());
    // Half of the ten digits have arrived, so the answer has begun and the silence can only cut it
    // short.
    ASSERT_TRUE(eventually([&] { return received == 5; }));
    EXPECT_FALSE(must(after_silences(std::move(outcome))).complete);
}

TEST_F(Http, TheTotalLimitOrAStoppedClockEndsARequest) {
    // With a silence limit of an hour, the 5 s in total are what ends the first request, and the
    // stopped clock the second.
    client = HttpClient(clock, {.silence = 1h, .total = 5s});
    auto limited = held_by(Fault::silence());
    clock.advance(5s);
    EXPECT_FALSE(limited.get());

    auto stopped = held_by(Fault::silence());
    clock.stop();
    EXPECT_FALSE(stopped.get());
}

}  // namespace
}  // namespace vendarilo::test
