/*
 * Shows a transparent, click-through window that stays above the others and draws one embedded
 * page. Work on it is posted to the main thread, which alone touches the profile, page and view;
 * only `open` waits for its task to finish. `open` has to come first, since the other tasks are
 * dropped until it has made the parts, and again once the loop has closed.
 */
#include "platform/qt/overlay_window.hpp"

#include <QWebEngineView>
#include <future>

#include "host/config.hpp"
#include "platform/qt/embedded_scheme.hpp"
#include "shell/assets.hpp"

namespace vendarilo {
namespace {

QUrl page_address() { return QString::fromStdString(asset_address("/overlay.html")); }

class PassingProfile final : public QWebEngineProfile {
public:
    // A profile without a name is off the record. Scheme handlers belong to a profile, so this one
    // needs its own to reach the embedded page.
    PassingProfile() { serve_embedded_files(*this); }
};

class ClearPage final : public QWebEnginePage {
public:
    explicit ClearPage(QWebEngineProfile& profile) : QWebEnginePage(&profile) { setBackgroundColor(Qt::transparent); }

private:
    // The whole address must match, in frames too: the same page with a query added is refused.
    bool acceptNavigationRequest(const QUrl& url, NavigationType /*type*/, bool /*is_main_frame*/) override {
        return url == page_address();
    }
};

class ClearView final : public QWebEngineView {
public:
    explicit ClearView(QWebEnginePage& page) {
        // Set before the native window is made, since changing the flags later would replace it
        // and the id given to the hooks. With them the window takes neither clicks nor keyboard
        // focus.
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                       Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint | Qt::X11BypassWindowManagerHint);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);

        // macOS hides the tool windows of an application that is not in front, which here is all the time.
        setAttribute(Qt::WA_MacAlwaysShowToolWindow);

        setWindowTitle(QString::fromStdString(std::string(product_name)));
        setPage(&page);
    }
};

}  // namespace

/// Each needs those before it for as long as it lives.
struct QtOverlayWindow::Parts {
    PassingProfile profile;
    ClearPage page{profile};
    ClearView view{page};
};

QtOverlayWindow::QtOverlayWindow(QtEventLoop& loop, OverlayWindowHooks hooks) : loop_(loop), hooks_(std::move(hooks)) {
    loop.on_close([this] { parts_.reset(); });
}

QtOverlayWindow::~QtOverlayWindow() = default;

Result<> QtOverlayWindow::open() {
    // A promise can only be moved; behind a shared pointer, the lambda that captures it can still
    // be copied.
    const auto made = std::make_shared<std::promise<void>>();
    loop_.post([this, made] {
        parts_ = std::make_unique<Parts>();
        // `winId` makes the native window at once, so the hook gets it while it is still hidden.
        hooks_.stay_over_live(parts_->view.winId());
        parts_->page.load(page_address());
        // Stored before the promise is kept, so that whoever returns from `open` reads the real
        // factor and not the initial 1.
        scale_factor_ = parts_->view.devicePixelRatioF();
        made->set_value();
    });
    // Blocks until the main thread has run the task, so this must be called from another thread.
    made->get_future().wait();
    return {};
}

void QtOverlayWindow::set_frame(int x, int y, int width, int height) {
    on_main([=](Parts& parts) { parts.view.setGeometry(x, y, width, height); });
}

void QtOverlayWindow::order_front() {
    on_main([this](Parts& parts) {
        parts.view.show();
        hooks_.order_front(parts.view.winId());
    });
}

void QtOverlayWindow::order_out() {
    on_main([](Parts& parts) { parts.view.hide(); });
}

void QtOverlayWindow::evaluate(std::string script) {
    on_main([script = std::move(script)](Parts& parts) { parts.page.runJavaScript(QString::fromStdString(script)); });
}

void QtOverlayWindow::on_main(std::function<void(Parts&)> action) {
    loop_.post([this, action = std::move(action)] {
        if (!parts_) return;
        action(*parts_);
        // Read again after each action, as a new frame may put the window on a screen with another
        // factor.
        scale_factor_ = parts_->view.devicePixelRatioF();
    });
}

}  // namespace vendarilo
