#include "platform/qt/bridge.hpp"

#include <QWebChannel>

#include "platform/qt/injection.hpp"

namespace vendarilo {

Bridge::Bridge(QWebEnginePage& page, const MainWindow::Handlers& handlers) : handlers_(handlers) {
    auto* const channel = new QWebChannel(this);
    channel->registerObject("bridge", this);
    page.setWebChannel(channel, QWebEngineScript::ApplicationWorld);

    inject(page, QWebEngineScript::ApplicationWorld, {":/qtwebchannel/qwebchannel.js", ":/scripts/relay.js"});
    inject(page, QWebEngineScript::MainWorld, {":/scripts/page_interface.js"});
}

void Bridge::deliver(const std::string& document, const std::string& message) {
    if (document == document_) Q_EMIT delivered(QString::fromStdString(document), QString::fromStdString(message));
}

void Bridge::start(const QString& document) {
    document_ = document.toStdString();
    handlers_.document_started(document_);
}

void Bridge::call(const QString& document, const QString& address, int number, const QString& command,
                  const QString& arguments) {
    handlers_.called(
        {document.toStdString(), address.toStdString(), number, command.toStdString(), arguments.toStdString()});
}

}  // namespace vendarilo
