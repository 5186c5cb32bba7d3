#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "base/file.hpp"
#include "base/json.hpp"
#include "base/threads.hpp"

namespace vendarilo::standin {

/// How other processes reach the stand-in Live of one home folder: the socket .stand-ins/live.sock in it.
///
/// A request is one line: its name and its arguments, with tabs between them. The answer is one line of JSON, either
/// {"ok": value} or {"error": sentence}. A connection may make any number of requests. standins/tools/live-control is
/// a client for people and scripts.
class ControlSocket {
public:
    using Arguments = std::vector<std::string>;
    using Handler = std::function<Result<Json>(const Arguments&)>;

    ControlSocket();
    ~ControlSocket() { close(); }

    /// `usage` is the request's name and one word for each argument, such as "edit TRACK CONTENT". The handler runs
    /// on the connection's thread, and only when the number of arguments is right.
    void add(const std::string& usage, Handler handler);

    /// Fails when another stand-in Live has this home folder.
    Result<> open(const Path& home);

    /// Once it returns, no handler runs any more.
    void close();

    /// Where its threads wait, for a test that wants to know whether they can still move.
    const Threads& threads() const { return threads_; }
    const Clock& clock() const { return clock_; }

private:
    struct Request {
        std::string usage;
        Handler handler;
    };

    void accept_clients();
    void serve(const File& client);
    Result<Json> answer(std::string_view line) const;
    Json usages() const;

    Guarded<std::map<std::string, Request>> requests_;
    Path path_;
    File listener_;
    Clock clock_;
    Threads threads_;
};

}  // namespace vendarilo::standin
