/*
 * Joins script resources into one source text and adds it to a page's script collection, to run at
 * document creation in the chosen script world.
 */
#include "platform/qt/injection.hpp"

#include <QFile>
#include <QWebEngineScriptCollection>

#include "shell/assets.hpp"

namespace vendarilo {
namespace {

QString resource_text(const QString& name) {
    QFile file(name);
    // Ends the process, as a page must not run with part of its scripts absent.
    if (!file.open(QIODevice::ReadOnly)) qFatal("The resource %s is missing.", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

/// The engine reads which documents a script leaves out from a header in the script's own text.
QString header_for(Documents documents) {
    if (documents == Documents::All) return {};
    return QString("// ==UserScript==\n// @exclude %1:*\n// ==/UserScript==\n")
        .arg(QString::fromStdString(std::string(asset_scheme)));
}

}  // namespace

void inject(QWebEnginePage& page, QWebEngineScript::ScriptWorldId world, const QStringList& resources,
            Documents documents) {
    // The header has to come first. The resources follow in list order, so a later one can use
    // what an earlier one defines.
    auto source = header_for(documents);
    for (const auto& name : resources) source += resource_text(name);

    QWebEngineScript script;
    script.setSourceCode(source);
    script.setWorldId(world);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    page.scripts().insert(script);
}

}  // namespace vendarilo
