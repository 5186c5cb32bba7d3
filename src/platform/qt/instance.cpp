/*
 * Keeps one running instance per data folder and passes the arguments of a later start to it. An
 * exclusive lock on a file decides who runs, and the file's content names the socket where the
 * holder listens. `claim` comes before `listen`, which writes through the lock's descriptor. A
 * later start sends its arguments as JSON, and the holder then reopens and opens them as links.
 */
#include "platform/qt/instance.hpp"

#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/atomic_file.hpp"
#include "base/back_off.hpp"
#include "base/digest.hpp"
#include "base/files.hpp"
#include "base/json_record.hpp"

namespace vendarilo {
namespace {

/// Well beyond what the exit steps of the process before may take.
constexpr Duration longest_wait = 60s;

}  // namespace

QtInstance::QtInstance(QtEventLoop& loop, std::vector<std::string> arguments)
    : loop_(loop), arguments_(std::move(arguments)) {
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
        while (auto* const socket = server_.nextPendingConnection()) hear_later_start(*socket);
    });

    // Closed before the exit steps, so that a start during them waits to take over instead of being swallowed.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &server_, &QLocalServer::close);
}

Result<Instance::Claim> QtInstance::claim(const Path& data_folder, Clock& clock) {
    TRY(ensure_folder(data_folder));
    const auto path = data_folder / "instance.lock";
    // Opened without truncation: the file may hold the socket name of the running instance, which
    // this start still has to read.
    auto file = File::open_with(path, O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (!file) return could_not_write(path, file.error());
    lock_ = std::move(*file);

    BackOff tries(clock, Schedule::every(50ms).within(longest_wait));
    while (::flock(lock_.descriptor(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return could_not_write(path, io_failure().error);
        // The file is read anew on each try, since the holder may not have written its name yet,
        // or a new holder may have replaced it.
        if (hand_over(read_file(path).value_or(""))) return Claim::HandedOver;
        if (!tries.failed() || !tries.wait()) return fail("Another Vendarilo runs and does not answer.");
    }
    return Claim::Granted;
}

Result<> QtInstance::listen() {
    // In the temporary folder: a path under the data folder could be too long for a socket.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(QString::fromStdString("vendarilo-" + random_id().substr(0, 16)))) {
        return fail(server_.errorString().toStdString());
    }
    // Cleared once the server listens, so the name written next can already be reached. With
    // O_APPEND, that write starts at the beginning of the emptied file.
    if (::ftruncate(lock_.descriptor(), 0) != 0) return io_failure();
    TRY(lock_.write_all(server_.fullServerName().toStdString()));
    return {};
}

void QtInstance::hear_later_start(QLocalSocket& socket) {
    // The message has no length or end mark, so the closed connection tells that it is complete.
    // Text that does not parse is dropped without reopening.
    QObject::connect(&socket, &QLocalSocket::disconnected, &server_, [this, &socket] {
        socket.deleteLater();
        auto arguments = parse_as<std::vector<std::string>>(socket.readAll().toStdString());
        if (!arguments) return;
        loop_.reopen();
        loop_.open_links(std::move(*arguments));
    });
}

bool QtInstance::hand_over(const std::string& socket_name) const {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socket_name));
    if (!socket.waitForConnected()) return false;
    socket.write(QByteArray::fromStdString(json_text(arguments_)));
    // Returning destroys the socket and so closes the connection, which is what `hear_later_start`
    // waits for.
    return socket.waitForBytesWritten();
}

}  // namespace vendarilo
