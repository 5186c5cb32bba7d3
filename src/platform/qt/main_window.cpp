#include "platform/qt/main_window.hpp"

#include <QContextMenuEvent>
#include <QMenu>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>
#include <algorithm>
#include <array>

#include "host/config.hpp"
#include "host/window_frame.hpp"
#include "platform/qt/bridge.hpp"
#include "platform/qt/embedded_scheme.hpp"
#include "platform/qt/injection.hpp"

namespace vendarilo {
namespace {

std::string text_of(const QUrl& url) { return url.toEncoded().toStdString(); }

/// The network's own errors, which Qt files with its internal ones: a connection that timed out or was found closed,
/// and a network that changed under the load.
constexpr std::array network_errors_of_the_system = {-7, -15, -21};

/// Not a page that the server sent back, an error status included, nor a load that gave way to another.
bool is_unreachable(const QWebEngineLoadingInfo& loading) {
    switch (loading.errorDomain()) {
        case QWebEngineLoadingInfo::ConnectionErrorDomain:
        case QWebEngineLoadingInfo::DnsErrorDomain: return true;
        case QWebEngineLoadingInfo::InternalErrorDomain:
            return std::ranges::find(network_errors_of_the_system, loading.errorCode()) !=
                   network_errors_of_the_system.end();
        default: return false;
    }
}

/// Named, since Qt stores nothing of a profile without a name.
class StoredProfile final : public QWebEngineProfile {
public:
    explicit StoredProfile(const MainWindow::Options& options) : QWebEngineProfile("main") {
        setPersistentStoragePath(QString::fromStdString(options.data_folder));
        setCachePath(QString::fromStdString(options.cache_folder));
        serve_embedded_files(*this);
    }
};

class GuardedPage final : public QWebEnginePage {
public:
    GuardedPage(QWebEngineProfile& profile, const MainWindow::Handlers& handlers)
        : QWebEnginePage(&profile), handlers_(handlers) {
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
        inject(*this, QWebEngineScript::ApplicationWorld, {":/scripts/about_guard.js"});

        connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
            if (loading.status() == QWebEngineLoadingInfo::LoadFailedStatus && is_unreachable(loading)) {
                handlers_.unreachable(text_of(loading.url()));
            }
        });

        // A request that is not given a page to open in comes to nothing.
        connect(this, &QWebEnginePage::newWindowRequested, this, [this](const QWebEngineNewWindowRequest& request) {
            handlers_.new_window_requested(text_of(request.requestedUrl()));
        });
    }

private:
    bool acceptNavigationRequest(const QUrl& url, NavigationType /*type*/, bool is_main_frame) override {
        return !is_main_frame || handlers_.may_load(text_of(url));
    }

    /// Kept out of the application's log: a page may print anything, its secrets included.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel /*level*/, const QString& /*message*/, int /*line*/,
                                  const QString& /*source*/) override {}

    const MainWindow::Handlers& handlers_;
};

class View final : public QWebEngineView {
public:
    View(QWebEnginePage& page, const MainWindow::Handlers& handlers) : handlers_(handlers) {
        setPage(&page);
        setWindowTitle(QString::fromStdString(std::string(product_name)));
        setWindowIcon(QIcon(":/icons/32x32.png"));
        setMinimumSize(main_window_minimum_size.width, main_window_minimum_size.height);
        resize(main_window_size.width, main_window_size.height);
    }

private:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        handlers_.close_requested();
    }

    /// Only for working with text. Qt's own menu is a browser's, with Back and Save page.
    void contextMenuEvent(QContextMenuEvent* event) override {
        const auto* const request = lastContextMenuRequest();
        if (!request || (!request->isContentEditable() && request->selectedText().isEmpty())) return;

        auto* const menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (request->isContentEditable()) menu->addAction(pageAction(QWebEnginePage::Cut));
        menu->addAction(pageAction(QWebEnginePage::Copy));
        if (request->isContentEditable()) menu->addAction(pageAction(QWebEnginePage::Paste));
        menu->popup(event->globalPos());
    }

    const MainWindow::Handlers& handlers_;
};

}  // namespace

/// Each needs those before it for as long as it lives.
struct QtMainWindow::Parts {
    Parts(const Options& options, Handlers given) : handlers(std::move(given)), profile(options) {}

    Handlers handlers;
    StoredProfile profile;
    GuardedPage page{profile, handlers};
    Bridge bridge{page, handlers};
    View view{page, handlers};
};

QtMainWindow::QtMainWindow(QtEventLoop& loop) {
    loop.on_close([this] { parts_.reset(); });
}

QtMainWindow::~QtMainWindow() = default;

Result<> QtMainWindow::create(const Options& options, Handlers handlers) {
    parts_ = std::make_unique<Parts>(options, std::move(handlers));
    QObject::connect(&parts_->page, &QWebEnginePage::loadFinished, &parts_->page,
                     [this] { parts_->handlers.loaded(); });
    return {};
}

void QtMainWindow::bring_to_front() {
    if (!parts_) return;
    auto& view = parts_->view;
    view.setWindowState(view.windowState() & ~Qt::WindowMinimized);
    view.show();
    view.raise();
    view.activateWindow();
}

void QtMainWindow::hide() {
    if (!parts_) return;
    auto& view = parts_->view;

    // Unless its position was set by the program, a window that is shown again may be placed anew.
    auto* const native = view.windowHandle();
    if (native && view.windowState() == Qt::WindowNoState) native->setGeometry(native->geometry());
    view.hide();
}

void QtMainWindow::load(const std::string& address) {
    if (parts_) parts_->page.load(QUrl::fromEncoded(QByteArray::fromStdString(address)));
}

std::string QtMainWindow::address() const { return parts_ ? text_of(parts_->page.url()) : ""; }

void QtMainWindow::deliver(const std::string& document, const std::string& message) {
    if (parts_) parts_->bridge.deliver(document, message);
}

QWidget* QtMainWindow::widget() const { return parts_ ? &parts_->view : nullptr; }

}  // namespace vendarilo
