#pragma once

#include <QWebEnginePage>
#include <QWebEngineScript>

namespace vendarilo {

/// The top documents that a script runs in.
enum class Documents {
    All,

    /// All but the application's own pages.
    NotEmbedded,
};

/// Has the resources run as one script in each of those documents of the page, before the document's own scripts.
void inject(QWebEnginePage& page, QWebEngineScript::ScriptWorldId world, const QStringList& resources,
            Documents documents = Documents::All);

}  // namespace vendarilo
