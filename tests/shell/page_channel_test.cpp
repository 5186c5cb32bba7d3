/*
 * Sends calls to the page channel as a document would and looks at the messages each document gets
 * back. Events go to the handlers of the document now shown, while an answer goes to the document
 * that asked. Messages arrive only when the loop runs, so the tests can start another document in
 * between.
 */
#include "tests/shell/shell_computer.hpp"

namespace vendarilo::test {
namespace {

class Channel : public testing::Test, public ShellComputer {
protected:
    void call(const std::string& document, const std::string& command, const std::string& arguments) {
        // Every call has the number 7, which its answer repeats.
        channel.receive({document, app.config.service_origin + "/app", 7, command, arguments}, shell.router);
    }

    /// The messages for a document since the last look.
    Json news_for(const std::string& document) {
        loop.run_pending();
        // Takes the messages and leaves an empty list, so that the next look sees only newer ones.
        return std::exchange(window.delivered[document], {});
    }
};

TEST_F(Channel, SendsAnEventOnlyToTheHandlersOfTheDocumentShown) {
    channel.document_started("first", shell.router);
    call("first", "plugin:event|listen", R"({"event": "a", "handler": 1})");
    call("first", "plugin:event|listen", R"({"event": "a", "handler": 2})");
    call("first", "plugin:event|listen", R"({"event": "b", "handler": 3})");
    call("first", "plugin:event|unlisten", R"({"event": "a", "handler": 1})");
    news_for("first");

    channel.send("a", "[1]");
    // Handler 1 has stopped listening and 3 waits for "b".
    EXPECT_EQ(news_for("first"), json(R"([{"handler": 2, "payload": [1]}])"));

    channel.send("a", "[2]");
    // The event [2] has not been delivered yet, and the new document makes it void. The late
    // listen from "first" is answered but adds no handler.
    channel.document_started("second", shell.router);
    call("first", "plugin:event|listen", R"({"event": "a", "handler": 4})");
    channel.send("a", "[3]");
    EXPECT_EQ(news_for("second"), Json::array());
    EXPECT_EQ(news_for("first"), json(R"([{"call": 7, "value": null}])"));
}

TEST_F(Channel, AnswersTheDocumentThatAskedAlsoWhenAnotherHasCome) {
    channel.document_started("first", shell.router);
    call("first", "choose_location", "{}");
    channel.document_started("second", shell.router);

    EXPECT_TRUE(loop.run_until([&] { return window.delivered.contains("first"); }));
    EXPECT_EQ(news_for("second"), Json::array());
}

}  // namespace
}  // namespace vendarilo::test
