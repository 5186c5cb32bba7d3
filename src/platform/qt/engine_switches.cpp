#include "platform/qt/engine_switches.hpp"

#include <QByteArray>
#include <QtGlobal>

namespace vendarilo {

void choose_engine_switches() {
    // Each origin gets an agent cluster of its own, in which setting `document.domain` does nothing. Otherwise a page
    // that relaxes its domain, or any document of its origin that does so for it (a blank child, a child's setter
    // called on the page's document), lets a frame of any port of its host reach the page and call through it.
    constexpr auto origin_keyed = " --enable-features=OriginAgentClusterDefaultEnable";

    // The engine reads its switches from here alone: those of the command line are not given to it.
    constexpr auto variable = "QTWEBENGINE_CHROMIUM_FLAGS";
    qputenv(variable, qgetenv(variable) + origin_keyed);
}

}  // namespace vendarilo
