#include "platform/qt/event_loop.hpp"

#include <QFileOpenEvent>

#include "base/crash.hpp"
#include "host/config.hpp"
#include "platform/qt/embedded_scheme.hpp"
#include "platform/qt/engine_switches.hpp"
#include "platform/qt/termination.hpp"

namespace vendarilo {

QtEventLoop::QtEventLoop(std::vector<std::string> arguments)
    : program_name_(product_name), launch_links_(std::move(arguments)) {
    register_embedded_scheme();
    choose_engine_switches();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setApplicationName(QString::fromStdString(program_name_));

    // Qt and Chromium take switches from the command line, on which links from anywhere arrive. They get none of it.
    application_ = std::make_unique<QApplication>(argument_count_, arguments_.data());
    QApplication::setQuitOnLastWindowClosed(false);
    application_->installEventFilter(this);
    receiver_.exchange(std::make_unique<QObject>());
}

void QtEventLoop::run(RunEvents events) {
    events_ = std::move(events);
    on_termination_signal(*application_, [this] { exit(); });
    post([this] {
        ready_ = true;
        events_.ready(launch_links_);
    });
    // Not after `exec`: when the system quits the application, macOS may end the process without returning from it.
    connect(application_.get(), &QCoreApplication::aboutToQuit, this,
            [this] { run_catching("the exit", events_.exiting); });
    QApplication::exec();
    close();
}

void QtEventLoop::post(std::function<void()> work) {
    const auto receiver = receiver_.lock();
    if (!*receiver) return;
    QMetaObject::invokeMethod(
        receiver->get(), [work = std::move(work)] { run_catching("the main thread", work); }, Qt::QueuedConnection);
}

void QtEventLoop::exit() {
    post([] { QCoreApplication::exit(); });
}

void QtEventLoop::reopen() {
    post([this] { events_.reopened(); });
}

void QtEventLoop::open_links(std::vector<std::string> links) {
    if (ready_) return post([this, links = std::move(links)] { events_.links_opened(links); });
    launch_links_.insert(launch_links_.end(), links.begin(), links.end());
}

void QtEventLoop::on_close(std::function<void()> release) { releases_.push_back(std::move(release)); }

bool QtEventLoop::eventFilter(QObject* watched, QEvent* event) {
    if (watched != application_.get()) return false;
    if (event->type() == QEvent::FileOpen) {
        open_links({static_cast<QFileOpenEvent*>(event)->url().toEncoded().toStdString()});
        return true;
    }
    if (event->type() == QEvent::Quit) {
        // Qt would ask each window to close first, and give up when the main window only hides. Not posted: when the
        // system asks, the loop may not get another turn.
        QCoreApplication::exit();
        return true;
    }
    return false;
}

void QtEventLoop::close() {
    receiver_.exchange(nullptr);
    for (const auto& release : releases_) release();

    // Only now does the web engine write its cookies out.
    application_.reset();
}

}  // namespace vendarilo
