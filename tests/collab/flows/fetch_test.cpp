/*
 * Fetches a version's files into a folder where Bob already has some of the names, and checks what
 * is kept, set aside, replaced or put back. The constructor asks the service for the list; several
 * tests then change that list before `fetch` to provoke an edge case or a failure. Requests to the
 * storage are counted to prove that a file already there is not downloaded again.
 */
#include "collab/flows/fetch.hpp"

#include "collab/flows/requests.hpp"
#include "tests/collab/support/studio.hpp"

namespace vendarilo::test {
namespace {

namespace flows = collab::flows;
using testing::ElementsAre;
using testing::IsEmpty;

/// Bob has his own a.wav and b.wav and the version's same.wav, and lacks its new.wav.
class Fetching : public Studio {
protected:
    // Tests pick entries by position, in the order given here: a, b, new, same.
    Fetching() {
        seed_project(song(), {{"a.wav", "their a"}, {"b.wav", "their b"}, {"new.wav", "new"}, {"same.wav", "same"}});
        listed = must(flows::download_links(bob.api(), project, head().id)).files;
        put_file(folder / "a.wav", "my a");
        put_file(folder / "b.wav", "my b");
        put_file(folder / "same.wav", "same");
    }

    // Without an aside folder, files that differ stay as they are. With one, they are moved there
    // and the version's files take their place.
    Result<> fetch(const std::optional<Path>& aside_folder) {
        return bob.run([&] { return flows::fetch_files(bob.app, project, folder, listed, aside_folder); });
    }

    static std::vector<std::string> a_and_b(const Path& in) {
        return {content_of(in / "a.wav"), content_of(in / "b.wav")};
    }

    Path folder = bob.home / "Demo";
    Path aside = bob.home / "Aside";
    std::vector<collab::api::DownloadFile> listed;
};

TEST_F(Fetching, KeepsOrSetsAsideTheFilesThatDifferAndCountsThemAll) {
    must(fetch(std::nullopt));
    EXPECT_THAT(a_and_b(folder), ElementsAre("my a", "my b"));
    EXPECT_EQ(content_of(folder / "new.wav"), "new");

    // Drops the events of the first fetch, so that the first and last below belong to the second.
    bob.page.forget();
    must(fetch(aside));
    EXPECT_THAT(a_and_b(folder), ElementsAre("their a", "their b"));
    EXPECT_THAT(a_and_b(aside), ElementsAre("my a", "my b"));
    // The first fetch took new.wav, the second a.wav and b.wav; same.wav was never needed.
    EXPECT_EQ(service.requests("GET /storage/*").size(), 3);

    const auto progress = [&](int done, int bytes) {
        return Json{{"projectId", project}, {"step", "download"}, {"done", done},
                    {"total", 4},           {"bytesDone", bytes}, {"bytesTotal", 14}};
    };
    const auto events = bob.page.received("collab://progress");
    // new.wav and same.wav already match, so counting starts at 2 of 4. The bytes cover just what
    // is to be fetched: 7 for each of the other two makes 14.
    EXPECT_EQ(events.front(), progress(2, 0));
    EXPECT_EQ(events.back(), progress(4, 14));
}

TEST_F(Fetching, PathsThatDifferOnlyInCaseAreOneFile) {
    listed = {listed.at(2), listed.at(2)};
    // Letters outside ASCII have to be matched without regard to case as well.
    listed.at(0).path = "Été.wav";
    listed.at(1).path = "éTÉ.wav";
    must(fetch(aside));
    EXPECT_EQ(service.requests("GET /storage/*").size(), 1);
    EXPECT_EQ(content_of(folder / "Été.wav"), "new");
}

TEST_F(Fetching, OneBadPathRefusesAllBeforeAnyFileMoves) {
    // The bad path comes last, so checking paths one at a time would have moved a.wav already.
    listed.back().path = "../same.wav";
    EXPECT_EQ(failure_of(fetch(aside)), "The project lists a file at a path this app will not write: ../same.wav");
    EXPECT_THAT(files_below(folder), ElementsAre("a.wav", "b.wav", "same.wav"));
    EXPECT_THAT(files_below(aside), IsEmpty());
}

TEST_F(Fetching, AFileWhoseReplacementDidNotArriveIsPutBack) {
    // The download of b.wav cannot match this hash, so it fails after Bob's own file was set
    // aside.
    listed.at(1).sha256 = std::string(64, '0');
    EXPECT_EQ(failure_of(fetch(aside)), "A file was damaged in transfer.");

    // Whether the download of a.wav was begun before the failure is a matter of timing.
    EXPECT_THAT(std::pair(a_and_b(folder), a_and_b(aside)),
                testing::AnyOf(testing::Pair(ElementsAre("their a", "my b"), ElementsAre("my a", "(no file)")),
                               testing::Pair(ElementsAre("my a", "my b"), ElementsAre("(no file)", "(no file)"))));
}

TEST_F(Fetching, AFileThatCannotBeSetAsideBringsBackThoseBeforeIt) {
    // A file below it makes b.wav a folder that is not empty, so Bob's b.wav cannot be moved
    // there. His a.wav was moved before it and has to return.
    put_file(aside / "b.wav/in the way", "");
    EXPECT_THAT(failure_of(fetch(aside)), testing::StartsWith("Could not keep a copy of "));
    EXPECT_THAT(a_and_b(folder), ElementsAre("my a", "my b"));
}

}  // namespace
}  // namespace vendarilo::test
