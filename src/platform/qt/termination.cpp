#include "platform/qt/termination.hpp"

#include <QSocketNotifier>
#include <csignal>

#include <unistd.h>

#include "base/posix.hpp"

namespace vendarilo {
namespace {

// A signal handler can reach nothing but a global.
volatile std::sig_atomic_t signal_pipe = -1;

void note_signal(int /*signal*/) {
    const auto interrupted_errno = errno;
    std::ignore = ::write(signal_pipe, "!", 1);
    errno = interrupted_errno;
}

}  // namespace

void on_termination_signal(QObject& owner, std::function<void()> handler) {
    // Never closed: a signal may come at any time, and must not write to whatever took over the descriptor.
    static const auto pipe = make_pipe();
    if (!pipe) return;
    signal_pipe = pipe->write_end.descriptor();

    auto* const notifier = new QSocketNotifier(pipe->read_end.descriptor(), QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, &owner, [notifier, handler = std::move(handler)] {
        notifier->setEnabled(false);
        handler();
    });
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::ignore = std::signal(signal, note_signal);
}

}  // namespace vendarilo
