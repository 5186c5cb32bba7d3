/*
 * Serves line-based requests on a socket file. open starts a thread that accepts clients, and each
 * client gets a thread that reads lines, has answer look up and run the handler, and writes the
 * reply. close stops the clock, wakes and joins these threads, and only then removes the file.
 */
#include "standins/live/control_socket.hpp"

#include <memory>

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "base/json_record.hpp"
#include "base/line_reader.hpp"
#include "base/socket.hpp"

namespace vendarilo::standin {
namespace {

constexpr std::size_t longest_request = std::size_t{1024} * 1024;

}  // namespace

ControlSocket::ControlSocket() {
    add("help", [this](const Arguments&) { return usages(); });
}

void ControlSocket::add(const std::string& usage, Handler handler) {
    // The first word of the usage is the key, so adding a name again replaces its handler.
    requests_.lock()->insert_or_assign(std::string(split(usage, ' ').front()), Request{usage, std::move(handler)});
}

Result<> ControlSocket::open(const Path& home) {
    const auto path = home / ".stand-ins" / "live.sock";
    TRY(ensure_folder(path.parent_path()));
    auto listener = listen_on_path(path);
    if (!listener) return could_not_create(path, listener.error());

    // Set only once listening has worked. After a failed open, close returns at its first check
    // and leaves the socket file of another process alone.
    path_ = path;
    listener_ = std::move(*listener);
    threads_.spawn("the stand-in Live's control socket", [this] { accept_clients(); });
    return {};
}

void ControlSocket::close() {
    if (!listener_.is_open()) return;
    // The clock must stop before the connection below wakes the accepting thread, since that
    // thread then checks stopped() to leave its loop.
    clock_.stop();
    std::ignore = connect_to_path(path_);
    shut_down_socket(listener_);
    threads_.join_all();
    std::ignore = remove_item(path_);
    // Makes a second close, such as the destructor's, return at once.
    listener_ = File();
}

void ControlSocket::accept_clients() {
    const auto next_client = [this] {
        clock_.wait_for_input(listener_, "a client of the stand-in Live");
        return accept_connection(listener_);
    };
    for (auto client = next_client(); client && !clock_.stopped(); client = next_client()) {
        // The function owns the client's socket, which therefore outlives this turn of the loop.
        threads_.spawn("a client of the stand-in Live",
                       [this, socket = std::make_shared<File>(std::move(*client))] { serve(*socket); });
    }
}

void ControlSocket::serve(const File& client) {
    const StopHook hang_up(clock_, [&] { shut_down_socket(client); });
    LineReader lines(client, longest_request, InputWait{clock_, "a request to the stand-in Live"});
    while (const auto line = lines.next().value_or(std::nullopt)) {
        const auto outcome = answer(*line);
        const auto reply = outcome ? Json{{"ok", *outcome}} : Json{{"error", outcome.error()}};
        if (!client.write_all(json_text(reply) + '\n')) return;
    }
}

Result<Json> ControlSocket::answer(std::string_view line) const {
    const auto words = split(line, '\t');
    // Copies the request so that the handler runs without the lock. "help" takes the same lock in
    // usages, and a slow handler would hold up the other clients.
    const auto request = [&]() -> std::optional<Request> {
        const auto requests = requests_.lock();
        const auto found = requests->find(std::string(words.front()));
        return found == requests->end() ? std::nullopt : std::optional(found->second);
    }();
    if (!request) return fail("There is no request \"{}\". Try \"help\".", words.front());
    // "edit TRACK NOTES" has three words, and so has the line "edit", "Bass", "C G" with tabs
    // between them. Splitting the line at tabs alone lets an argument hold spaces.
    if (words.size() != split(request->usage, ' ').size()) return fail("Usage: {}", request->usage);
    return request->handler({words.begin() + 1, words.end()});
}

Json ControlSocket::usages() const {
    auto list = Json::array();
    const auto requests = requests_.lock();
    for (const auto& [name, request] : *requests) list.push_back(request.usage);
    return list;
}

}  // namespace vendarilo::standin
