/*
 * Speaks JSON with an engine process in two ways. A serving process gets one line for each
 * request, tagged with a rising id, and its answer must carry the same id. A process started for a
 * single command has its whole output collected and parsed as one document. Failures come back as
 * sentences that name the engine.
 */
#include "collab/engine/server.hpp"

#include "base/json_record.hpp"
#include "base/run_program.hpp"

namespace vendarilo::collab::engine {
namespace {

/// Far above the manifest of any real set; it only keeps a runaway engine from filling the memory.
constexpr std::size_t longest_answer = std::size_t{64} * 1024 * 1024;

constexpr std::size_t quoted_error_characters = 2000;

Failure<std::string> stopped(std::string_view why) { return fail("The set engine stopped ({}).", why); }

}  // namespace

Server::Server(Path program, std::shared_ptr<Child> child)
    : program_(std::move(program)), child_(std::move(child)), answers_(child_->output(), longest_answer) {}

Result<JsonDocument> Server::call(const Arguments& arguments) {
    // Raised before sending, so the first request is 1 and a failed request never shares its id
    // with a later one.
    const auto id = ++last_id_;
    const auto line = TRY(exchange(json_text(Json{{"args", arguments}, {"id", id}})));

    auto answer = JsonDocument::parse(trim_end(line));
    if (!answer) return fail("The set engine answered something that is not JSON ({}).", answer.error());
    if (unsigned_of(answer->take_member("id")) != id) return fail("The set engine answered another request.");
    return answer;
}

Result<std::string> Server::exchange(const std::string& request) {
    if (const auto sent = child_->input().write_all(request + '\n'); !sent) return stopped(sent.error().message);

    auto read = answers_.next();
    if (!read) return stopped(read.error().message);
    auto& line = *read;
    // Reading worked but gave no line: the output has ended.
    if (!line) return fail("The set engine stopped.");
    if (!is_utf8(*line)) return stopped("stream did not contain valid UTF-8");
    return *std::move(line);
}

Result<JsonDocument> answer_of(Child& child) {
    const auto printed = collect_output(child, longest_answer);
    if (!printed) return stopped(printed.error().message);

    auto answer = JsonDocument::parse(printed->output);
    if (answer) return answer;
    // Decoded before it is cut, so that the limit counts characters and not bytes.
    return fail("The set engine answered something that is not JSON ({}); stderr: {}", answer.error(),
                first_characters(utf8_lossy(printed->errors), quoted_error_characters));
}

}  // namespace vendarilo::collab::engine
