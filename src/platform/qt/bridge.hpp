#pragma once

#include <QWebEnginePage>

#include "host/main_window.hpp"

namespace vendarilo {

/// Gives the page's top documents, but for the application's own pages, `window.__VENDARILO__` (page_interface.js).
/// Its calls pass through relay.js, which runs in a script world that the page cannot reach, and which alone sees this
/// object.
class Bridge final : public QObject {
    Q_OBJECT

public:
    /// The page and the handlers outlive it.
    Bridge(QWebEnginePage& page, const MainWindow::Handlers& handlers);

    void deliver(const std::string& document, const std::string& message);
    void answer(const std::string& document, int number, const std::string& message);

    Q_INVOKABLE void start(const QString& document);
    Q_INVOKABLE void call(const QString& document, const QString& address, int number, const QString& command,
                          const QString& arguments);

Q_SIGNALS:
    void delivered(const QString& document, const QString& message);
    void answered(const QString& document, int number, const QString& message);

private:
    /// A new top document, named by its relay's token, or empty for one without a relay.
    void take_place_of_document(std::string document);

    const MainWindow::Handlers& handlers_;
    std::string document_;
};

}  // namespace vendarilo
