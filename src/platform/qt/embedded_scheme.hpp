#pragma once

#include <QWebEngineProfile>

// The files of shell/assets.hpp, for Qt's web views.
namespace vendarilo {

/// Before the application object is made.
void register_embedded_scheme();

void serve_embedded_files(QWebEngineProfile& profile);

}  // namespace vendarilo
