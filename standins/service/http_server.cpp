#include "standins/service/http_server.hpp"

#include <stdexcept>

#include <sys/socket.h>

#include "base/crash.hpp"
#include "base/socket.hpp"
#include "base/text.hpp"
#include "standins/service/http_wire.hpp"

namespace vendarilo::standin {
namespace {

using Kind = Fault::Kind;

template <class T>
T or_throw(IoResult<T> result) {
    if (!result) throw std::runtime_error("Could not listen: " + result.error().message);
    return *std::move(result);
}

/// The values of the placeholders, when the path fits the route.
std::optional<Fields> fit(std::string_view route, std::string_view path) {
    const auto wanted = split(route, '/');
    const auto given = split(path, '/');
    Fields placeholders;
    for (std::size_t index = 0; index < wanted.size() && index < given.size(); ++index) {
        const auto segment = wanted[index];
        if (segment == "*") {
            placeholders["*"] = path.substr(given[index].data() - path.data());
            return placeholders;
        }
        if (segment.starts_with('{')) {
            placeholders.emplace(segment.substr(1, segment.size() - 2), given[index]);
        } else if (segment != given[index]) {
            return std::nullopt;
        }
    }
    if (wanted.size() != given.size()) return std::nullopt;
    return placeholders;
}

void damage(std::string& bytes) {
    if (!bytes.empty()) bytes[bytes.size() / 2] = static_cast<char>(~bytes[bytes.size() / 2]);
}

void damage(Response& response) {
    if (const auto shared = std::exchange(response.shared_body, nullptr)) response.body = *shared;
    damage(response.body);
}

/// Ends a connection after an interim answer. Had it closed without a single byte, the client would take it
/// for a stale one and repeat its request unasked.
bool break_off(const File& socket) {
    std::ignore = socket.write_all("HTTP/1.1 100 Continue\r\n\r\n");
    return false;
}

/// Closing then sends a reset instead of the end of the stream.
bool reset(const File& socket) {
    const linger at_once{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(socket.descriptor(), SOL_SOCKET, SO_LINGER, &at_once, sizeof at_once);
    return false;
}

Request for_the_log(Request& request) {
    if (request.method != "PUT") return request;
    auto body = std::exchange(request.body, {});
    auto entry = request;
    request.body = std::move(body);
    return entry;
}

}  // namespace

HttpServer::HttpServer(std::uint16_t port)
    : listener_(or_throw(listen_on_port(port))), port_(or_throw(port_of(listener_))) {
    threads_.spawn("a stand-in's listener", [this] { accept_connections(); });
}

std::string HttpServer::origin() const { return fmt::format("http://127.0.0.1:{}", port_); }

void HttpServer::route(std::string method, std::string path, Handler handler) {
    const auto route = std::make_shared<Route>(Route{std::move(method), std::move(path), std::move(handler)});
    const auto state = state_.lock();
    state->routes.insert(state->routes.begin(), route);
}

void HttpServer::stop() {
    const auto state = state_.lock();
    state->serving = false;
    for (const auto* const socket : state->open_sockets) shut_down_socket(*socket);
}

void HttpServer::start() { state_.lock()->serving = true; }

void HttpServer::inject(Fault fault, Aim aim) { state_.lock()->faults.push_back({std::move(fault), std::move(aim)}); }

void HttpServer::clear_faults() { state_.lock()->faults.clear(); }

int HttpServer::faults_struck() const { return state_.lock()->faults_struck; }

void HttpServer::release() {
    state_.update([](State& state) { ++state.releases; });
}

std::vector<Request> HttpServer::requests(const std::string& pattern) const {
    auto log = state_.lock()->log;
    std::erase_if(log, [&](const Request& request) { return !request.matches(pattern); });
    return log;
}

void HttpServer::clear_requests() { state_.lock()->log.clear(); }

int HttpServer::connections() const { return state_.lock()->connections; }

void HttpServer::shut_down() {
    if (clock_.stopped()) return;
    stop();
    clock_.stop();
    // A last connection wakes the listener, which shutting its socket down would not do on every system.
    std::ignore = connect_to_port(port_);
    threads_.join_all();
}

void HttpServer::accept_connections() {
    while (!clock_.stopped()) {
        clock_.wait_for_input(listener_, "a connection to a stand-in");
        auto accepted = accept_connection(listener_);
        if (!accepted) continue;
        const auto socket = std::make_shared<File>(std::move(*accepted));
        const auto state = state_.lock();
        if (!state->serving) continue;
        ++state->connections;
        state->open_sockets.insert(socket.get());
        threads_.spawn("a stand-in's connection", [this, socket] { serve_connection(*socket); });
    }
}

void HttpServer::serve_connection(const File& socket) {
    const ScopeExit forget([&] { state_.lock()->open_sockets.erase(&socket); });
    RequestReader reader(socket, InputWait{clock_, "a request to a stand-in"});
    while (auto request = reader.next()) {
        if (!serve_request(socket, *request) || request->header("connection") == "close") return;
    }
}

HttpServer::Arrival HttpServer::note_arrival(Request& request) {
    const auto state = state_.lock();
    state->log.push_back(for_the_log(request));

    Arrival arrival{.releases = state->releases};
    for (auto& [fault, aim] : state->faults) {
        if (aim.times == 0 || !request.matches(aim.pattern)) continue;
        if (aim.nth > 1) {
            --aim.nth;
        } else if (!arrival.fault) {
            --aim.times;
            ++state->faults_struck;
            arrival.fault = fault;
        }
    }
    return arrival;
}

bool HttpServer::serve_request(const File& socket, Request& request) {
    const auto arrival = note_arrival(request);
    if (arrival.suffers(Kind::Dropped)) return break_off(socket);
    if (arrival.suffers(Kind::Closed)) return false;
    if (arrival.suffers(Kind::Reset)) return reset(socket);
    if (arrival.suffers(Kind::Answer)) return send(socket, request, arrival.fault->response, arrival);
    if (arrival.suffers(Kind::Silence) && !await_release(arrival)) return false;
    if (arrival.suffers(Kind::Meanwhile)) arrival.fault->event();

    const bool uploads = request.method == "PUT";
    if (arrival.suffers(Kind::WrongBytes) && uploads) damage(request.body);
    auto response = dispatch(request);
    if (arrival.suffers(Kind::LostAnswer)) return break_off(socket);
    if (arrival.suffers(Kind::WrongBytes) && !uploads) damage(response);
    return send(socket, request, response, arrival);
}

bool HttpServer::send(const File& socket, const Request& request, const Response& response, const Arrival& arrival) {
    std::string_view body = response.shared_body ? *response.shared_body : response.body;
    if (!socket.write_all(response_head(response, body.size()))) return false;
    if (request.method == "HEAD" || response.status == 204) return true;

    if (arrival.suffers(Kind::CutBody) || arrival.suffers(Kind::StalledBody)) {
        const auto half = body.size() / 2;
        if (!socket.write_all(body.substr(0, half))) return false;
        if (arrival.suffers(Kind::CutBody) || !await_release(arrival)) return false;
        body.remove_prefix(half);
    }
    return socket.write_all(body).has_value();
}

bool HttpServer::await_release(const Arrival& arrival) {
    return state_.wait(clock_, [&](const State& state) { return state.releases > arrival.releases; });
}

Response HttpServer::dispatch(Request& request) const {
    const auto routes = state_.lock()->routes;
    for (const auto& route : routes) {
        if (route->method != "*" && route->method != request.method) continue;
        auto placeholders = fit(route->path, request.path);
        if (!placeholders) continue;
        request.placeholders = std::move(*placeholders);
        Response response{.status = 500};
        run_catching("a stand-in's route", [&] { response = route->handler(request); });
        return response;
    }
    return {.status = 404};
}

}  // namespace vendarilo::standin
