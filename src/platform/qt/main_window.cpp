#include "platform/qt/main_window.hpp"

#include <QContextMenuEvent>
#include <QMenu>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

#include "host/config.hpp"
#include "host/window_frame.hpp"
#include "platform/qt/bridge.hpp"
#include "platform/qt/embedded_scheme.hpp"
#include "platform/qt/injection.hpp"

namespace vendarilo {
namespace {

std::string text_of(const QUrl& url) { return url.toEncoded().toStdString(); }

/// The address of the top document, and how many bytes of body its answer had.
constexpr auto body_size_script = R"([location.href, performance.getEntriesByType("navigation")[0]?.encodedBodySize])";

/// What the loads of the top document come to, for the desktop side.
void report(QWebEnginePage& page, const QWebEngineLoadingInfo& loading, const MainWindow::Handlers& handlers) {
    auto address = text_of(loading.url());
    switch (loading.status()) {
        case QWebEngineLoadingInfo::LoadSucceededStatus: break;

        // An error status is the server's own answer, whatever the engine then shows; every other failure is the
        // engine's, an empty or cut answer as much as a refused connection. A load that another replaced ends stopped.
        case QWebEngineLoadingInfo::LoadFailedStatus:
            if (loading.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) return handlers.answered(address);
            return handlers.failed(address);
        default: return;
    }

    // An answer without a byte of body leaves the window blank, and the engine calls it a success: so does a server
    // that closed the connection after "100 Continue".
    page.runJavaScript(body_size_script, QWebEngineScript::ApplicationWorld,
                       [&handlers, address = std::move(address)](const QVariant& outcome) {
                           const auto values = outcome.toList();
                           if (values.size() != 2 || text_of(values[0].toUrl()) != address) return;
                           if (values[1].isValid() && values[1].toLongLong() == 0) return handlers.failed(address);
                           handlers.answered(address);
                       });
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

        connect(this, &QWebEnginePage::loadingChanged, this,
                [this](const QWebEngineLoadingInfo& loading) { report(*this, loading, handlers_); });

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

void QtMainWindow::answer(const std::string& document, int number, const std::string& message) {
    if (parts_) parts_->bridge.answer(document, number, message);
}

QWidget* QtMainWindow::widget() const { return parts_ ? &parts_->view : nullptr; }

}  // namespace vendarilo
