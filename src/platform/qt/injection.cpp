#include "platform/qt/injection.hpp"

#include <QFile>
#include <QWebEngineScriptCollection>

namespace vendarilo {
namespace {

QString resource_text(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("The resource %s is missing.", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

}  // namespace

void inject(QWebEnginePage& page, QWebEngineScript::ScriptWorldId world, const QStringList& resources) {
    QString source;
    for (const auto& name : resources) source += resource_text(name);

    QWebEngineScript script;
    script.setSourceCode(source);
    script.setWorldId(world);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    page.scripts().insert(script);
}

}  // namespace vendarilo
