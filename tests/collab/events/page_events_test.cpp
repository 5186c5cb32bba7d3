/*
 * Sends progress, download and error events and compares the JSON that the page receives on each
 * channel.
 */
#include "collab/events/page_events.hpp"

#include "tests/support/computer.hpp"

namespace vendarilo::test {
namespace {

using namespace collab::events;
using testing::ElementsAre;

// Downloads share the progress channel but add the byte counts, which an upload's event must leave
// out. An error without a project still has the `projectId` key, set to null.
TEST(PageEvents, CarryOnlyTheKeysOfTheirKind) {
    Computer computer;
    emit_progress(computer.app, "p1", "upload", 2, 3);
    emit_download(computer.app, "p1", 1, 4, 10, 40);
    emit_error(computer.app, std::nullopt, "open_in_live", "No.");

    EXPECT_THAT(computer.page.received("collab://progress"),
                ElementsAre(json(R"({"projectId": "p1", "step": "upload", "done": 2, "total": 3})"),
                            json(R"({"projectId": "p1", "step": "download", "done": 1, "total": 4,
                                     "bytesDone": 10, "bytesTotal": 40})")));
    EXPECT_THAT(computer.page.received("collab://error"),
                ElementsAre(json(R"({"projectId": null, "code": "open_in_live", "message": "No."})")));
}

}  // namespace
}  // namespace vendarilo::test
