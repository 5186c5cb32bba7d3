/*
 * Uploads files to the test service, then looks at the requests it received and the blobs it
 * holds. An upload asks which blobs are missing, sends each with a PUT and commits them, batch by
 * batch. Faults are injected before the upload that is to meet them, and the progress reports
 * gather in the fixture.
 */
#include "collab/transfer/upload.hpp"

#include "tests/collab/service/service_fixture.hpp"

namespace vendarilo::test {
namespace {

using collab::transfer::Upload;
using standin::Fault;
using testing::ElementsAre;
using testing::Pair;

class Uploading : public WithService {
protected:
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;

    // Digest and size come from the given content, not from the disk, so a test can change the
    // file afterwards and still hold the old description.
    Upload file(const std::string& name, const std::string& content) {
        put_file(computer.home / name, content);
        return {computer.home / name, digest_of(content), content.size()};
    }

    collab::ApiResult<> upload(const std::vector<Upload>& uploads) {
        return collab::transfer::upload_missing(api, project, uploads,
                                                [&](auto done, auto total) { reports.emplace_back(done, total); });
    }

    // Gives the batch sizes in the order of the requests, as each body lists its batch under
    // "files".
    std::vector<std::size_t> list_sizes(const std::string& pattern) const {
        std::vector<std::size_t> sizes;
        for (const auto& request : service.requests(pattern)) sizes.push_back(member(request.json(), "files").size());
        return sizes;
    }
};

TEST_F(Uploading, SendsEachBlobThatTheServiceLacksOnce) {
    must(upload({}));
    EXPECT_THAT(service.requests(), testing::IsEmpty());

    service.change_project(project, [](auto& held) { held.add_blob("held"); });
    const std::string large(3'000'000, 'x');
    // Four files but three distinct blobs, as "a" and "c" are equal. "held" is already there, so
    // two are sent, yet it counts towards the progress total of 3.
    const std::vector uploads{file("a", large), file("b", "held"), file("c", large), file("empty", "")};
    must(upload(uploads));
    EXPECT_THAT(reports, ElementsAre(Pair(1, 3), Pair(2, 3), Pair(3, 3)));
    EXPECT_EQ(service.project(project).blobs.size(), 3U);
    EXPECT_EQ(service.requests("PUT *").size(), 2U);
    EXPECT_EQ(service.requests("PUT *").at(0).header("content-type"), "application/octet-stream");

    service.clear_requests();
    // With nothing missing, a single request settles the whole upload.
    must(upload(uploads));
    EXPECT_EQ(service.requests().size(), 1U);
}

TEST_F(Uploading, GoesInBatchesOfFiveHundredOverKeptConnections) {
    std::vector<Upload> uploads;
    uploads.reserve(1200);
    // Each file holds its own number, so all 1200 digests differ and nothing is merged: 500 + 500
    // + 200.
    for (int index = 0; index < 1200; ++index) uploads.push_back(file(std::to_string(index), std::to_string(index)));
    // The third commit belongs to the batch of 200. The two before it stand, which leaves 1000
    // blobs stored although the upload as a whole fails.
    service.inject(Fault::status(503), {.pattern = "* */commit", .nth = 3});

    EXPECT_EQ(upload(uploads).error().status, 503);
    EXPECT_THAT(list_sizes("* */check"), ElementsAre(500, 500, 200));
    EXPECT_EQ(service.project(project).blobs.size(), 1000U);
    EXPECT_EQ(service.connections(), 2);

    service.clear_requests();
    // A repeated upload picks up where the failed one stopped: only the last 200 are committed,
    // and the batches already stored get no commit.
    must(upload(uploads));
    EXPECT_THAT(list_sizes("* */commit"), ElementsAre(200));
}

TEST_F(Uploading, IgnoresMissingBlobsThatItDidNotListOrHasSent) {
    const auto kick = file("kick", "kick");
    const auto link = fmt::format("{}/storage/{}/{}", service.origin(), project, kick.sha256);
    const Json wanted{{"sha256", kick.sha256}, {"uploadUrl", link}};
    const Json unlisted{{"sha256", digest_of("other")}, {"uploadUrl", link}};
    // The answer names a digest that was never offered, then the wanted one twice. Only one PUT
    // may come of it.
    service.inject(Fault::answer(standin::json_response({{"missing", {unlisted, wanted, wanted}}})));

    must(upload({kick}));
    EXPECT_EQ(service.requests("PUT *").size(), 1U);
    EXPECT_THAT(reports, testing::Each(Pair(1, 1)));
}

TEST_F(Uploading, TriesAgainAfterTwoAndTenSeconds) {
    service.inject(Fault::status(500), {"PUT *"});
    service.inject(Fault::dropped(), {"PUT *"});
    // The upload waits on the test clock, so it runs in the background while this thread moves the
    // time. The first try meets the 500, the second, after 2 s, the dropped connection, and the
    // third, after 10 s more, gets through.
    auto outcome = computer.in_background([&] { return upload({file("kick", "kick")}); });
    computer.clock.elapse(2s);
    computer.clock.elapse(10s);

    must(outcome.get());
    EXPECT_EQ(*service.project(project).blobs.at(digest_of("kick")), "kick");
}

TEST_F(Uploading, AFailureStoresNothingAndSaysWhy) {
    const auto fails = [&](const Upload& one) {
        const auto outcome = computer.skipping_waits(10s, [&] { return upload({one}); });
        EXPECT_THAT(service.project(project).blobs, testing::IsEmpty());
        return outcome ? "(succeeded)" : fmt::format("{}: {}", outcome.error().code, outcome.error().message);
    };
    const auto kick = file("kick", "kick");

    // Three refusals cover the first try and both retries.
    service.inject(Fault::status(403), {.pattern = "PUT *", .times = 3});
    EXPECT_EQ(fails(kick), "upload_failed: Storage refused the upload (403).");

    service.inject(Fault::wrong_bytes(), {"PUT *"});
    EXPECT_THAT(fails(kick), testing::StartsWith("missing_files"));

    // The file now has 2 bytes where the description promises 4, so the body ends early. That is
    // reported like a service that cannot be reached.
    put_file(kick.path, "ki");
    EXPECT_EQ(fails(kick), fmt::format("upload_failed: {}", cannot_reach));

    const auto gone = computer.home / "gone";
    // Nothing has been stored under this digest so far, so the service still lacks it and the
    // absent file has to be read.
    EXPECT_EQ(fails({gone, kick.sha256, kick.size}),
              fmt::format("upload_failed: Could not read {}: No such file or directory", gone.native()));
}

}  // namespace
}  // namespace vendarilo::test
