#include "platform/qt/bridge.hpp"

#include <QFile>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace vendarilo {
namespace {

QString resource_text(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("The resource %s is missing.", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

void inject(QWebEnginePage& page, QWebEngineScript::ScriptWorldId world, const QString& source) {
    QWebEngineScript script;
    script.setSourceCode(source);
    script.setWorldId(world);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    page.scripts().insert(script);
}

}  // namespace

Bridge::Bridge(QWebEnginePage& page, const MainWindow::Handlers& handlers) : handlers_(handlers) {
    auto* const channel = new QWebChannel(this);
    channel->registerObject("bridge", this);
    page.setWebChannel(channel, QWebEngineScript::ApplicationWorld);

    inject(page, QWebEngineScript::ApplicationWorld,
           resource_text(":/qtwebchannel/qwebchannel.js") + resource_text(":/scripts/relay.js"));
    inject(page, QWebEngineScript::MainWorld, resource_text(":/scripts/page_interface.js"));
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
