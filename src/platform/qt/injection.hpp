#pragma once

#include <QWebEnginePage>
#include <QWebEngineScript>

namespace vendarilo {

/// Has the resources run as one script in each top document of the page, before the document's own scripts.
void inject(QWebEnginePage& page, QWebEngineScript::ScriptWorldId world, const QStringList& resources);

}  // namespace vendarilo
