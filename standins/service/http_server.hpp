#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/file.hpp"
#include "base/monitor.hpp"
#include "base/threads.hpp"
#include "standins/service/fault.hpp"
#include "standins/service/http_message.hpp"

namespace vendarilo::standin {

/// An HTTP server on 127.0.0.1 that logs its requests and misbehaves on demand. It serves from its construction on,
/// one thread a connection, and any thread may call any member.
class HttpServer {
public:
    using Handler = std::function<Response(Request&)>;

    /// Port 0 takes a free one. Throws when it cannot listen.
    explicit HttpServer(std::uint16_t port = 0);
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;
    ~HttpServer() { shut_down(); }

    std::uint16_t port() const { return port_; }

    /// "http://127.0.0.1:{port}"
    std::string origin() const;

    /// `route("GET", "/app/shared/{id}", handler)`. The method "*" takes every method, and a last segment "*" the rest
    /// of the path, as the placeholder "*". Of two routes that fit, the later one serves. Handlers run side by side.
    void route(std::string method, std::string path, Handler handler);

    /// While stopped, it cuts every connection at once. The port stays reserved, so `start` cannot lose it.
    void stop();
    void start();

    /// Of two faults that aim at one request, the earlier one strikes.
    void inject(Fault fault, Aim aim = {});

    /// Forgets the faults that have not struck yet.
    void clear_faults();

    /// How many requests a fault has struck so far.
    int faults_struck() const;

    /// Lets the requests go on that are being held silent or stalled.
    void release();

    /// The requests so far that match the pattern, in order of arrival. The body of a PUT is not kept.
    std::vector<Request> requests(const std::string& pattern = "*") const;
    void clear_requests();

    /// How many connections it has served.
    int connections() const;

    /// The real clock, stopped when the server goes: a handler that waits does so on this one.
    Clock& clock() { return clock_; }

    /// Where its threads wait, for a test that wants to know whether they can still move. They wait on `clock` for
    /// connections, requests and releases, and block elsewhere only while they serve.
    const Threads& threads() const { return threads_; }

protected:
    /// Ends every handler for good. A derived class calls it before its own members go.
    void shut_down();

private:
    struct Route {
        std::string method;
        std::string path;
        Handler handler;
    };

    struct AimedFault {
        Fault fault;
        Aim aim;
    };

    struct State {
        bool serving = true;
        std::vector<std::shared_ptr<const Route>> routes;
        std::set<const File*> open_sockets;
        std::vector<AimedFault> faults;
        std::vector<Request> log;
        int connections = 0;
        int faults_struck = 0;
        int releases = 0;
    };

    /// A request's fault, and the number of releases before it arrived.
    struct Arrival {
        std::optional<Fault> fault;
        int releases = 0;

        bool suffers(Fault::Kind kind) const { return fault && fault->kind == kind; }
    };

    void accept_connections();
    void serve_connection(const File& socket);
    Arrival note_arrival(Request& request);

    /// These three answer whether the connection goes on.
    bool serve_request(const File& socket, Request& request);
    bool send(const File& socket, const Request& request, const Response& response, const Arrival& arrival);
    bool await_release(const Arrival& arrival);

    Response dispatch(Request& request) const;

    File listener_;
    std::uint16_t port_ = 0;
    Clock clock_;
    Monitor<State> state_;
    Threads threads_;
};

}  // namespace vendarilo::standin
