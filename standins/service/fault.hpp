#pragma once

#include <functional>
#include <limits>
#include <string>

#include "standins/service/http_message.hpp"

namespace vendarilo::standin {

/// What goes wrong with a request.
struct Fault {
    enum class Kind {
        Answer,
        Dropped,
        Closed,
        Reset,
        LostAnswer,
        Silence,
        CutBody,
        StalledBody,
        WrongBytes,
        Meanwhile
    };

    Kind kind;
    Response response;
    std::function<void()> event;

    /// This answer comes, and the request takes no effect.
    static Fault answer(Response response) { return {Kind::Answer, std::move(response)}; }
    static Fault status(int status, std::string body = "") {
        return answer({.status = status, .body = std::move(body)});
    }

    /// The connection closes without an answer: before the request takes effect, or after.
    static Fault dropped() { return {Kind::Dropped}; }
    static Fault lost_answer() { return {Kind::LostAnswer}; }

    /// The connection closes before a byte of the answer, or is reset.
    static Fault closed() { return {Kind::Closed}; }
    static Fault reset() { return {Kind::Reset}; }

    /// Nothing happens until the server's `release`; then the request is served.
    static Fault silence() { return {Kind::Silence}; }

    /// After half of the answer's body the connection closes, or the rest waits for the server's `release`.
    static Fault cut_body() { return {Kind::CutBody}; }
    static Fault stalled_body() { return {Kind::StalledBody}; }

    /// One byte changes on the way: in the body of a PUT, otherwise in the answer's.
    static Fault wrong_bytes() { return {Kind::WrongBytes}; }

    /// Something else happens first, on the server's thread; then the request is served.
    static Fault meanwhile(std::function<void()> event) { return {Kind::Meanwhile, {}, std::move(event)}; }
};

/// Which requests a fault strikes: `{"PUT /storage/*"}`, `{.nth = 3}`, `{.pattern = "* */status", .times = always}`.
struct Aim {
    /// See `Request::matches`.
    std::string pattern = "*";

    /// Counting the matching requests from now, the first to be struck, and how many in a row are.
    int nth = 1;
    int times = 1;
};

inline constexpr int always = std::numeric_limits<int>::max();

}  // namespace vendarilo::standin
