#include "platform/qt/bridge.hpp"

#include <QWebChannel>
#include <QWebEngineLoadingInfo>

#include "platform/qt/injection.hpp"
#include "shell/assets.hpp"

namespace vendarilo {
namespace {

void append_utf8(std::string& bytes, char32_t code_point) {
    const auto byte = [&](char32_t value) { bytes.push_back(static_cast<char>(value)); };
    if (code_point < 0x80) {
        byte(code_point);
    } else if (code_point < 0x800) {
        byte(0xC0 | (code_point >> 6));
        byte(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        byte(0xE0 | (code_point >> 12));
        byte(0x80 | ((code_point >> 6) & 0x3F));
        byte(0x80 | (code_point & 0x3F));
    } else {
        byte(0xF0 | (code_point >> 18));
        byte(0x80 | ((code_point >> 12) & 0x3F));
        byte(0x80 | ((code_point >> 6) & 0x3F));
        byte(0x80 | (code_point & 0x3F));
    }
}

/// A page's text as UTF-8, where Qt would put "?" for a lone surrogate. Such a surrogate becomes its own three bytes,
/// which no reader takes for UTF-8: the call is then refused instead of acting on text that the page never sent.
std::string bytes_of(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype index = 0; index < text.size(); ++index) {
        const auto unit = text[index];
        if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
            append_utf8(bytes, QChar::surrogateToUcs4(unit, text[++index]));
        } else {
            append_utf8(bytes, unit.unicode());
        }
    }
    return bytes;
}

}  // namespace

Bridge::Bridge(QWebEnginePage& page, const MainWindow::Handlers& handlers) : handlers_(handlers) {
    auto* const channel = new QWebChannel(this);
    channel->registerObject("bridge", this);
    page.setWebChannel(channel, QWebEngineScript::ApplicationWorld);

    // The application's own pages call nothing, and get no relay: the check page, which every page change passes,
    // would otherwise load only once the channel has connected. Such a page still takes the place of the one before.
    inject(page, QWebEngineScript::ApplicationWorld, {":/qtwebchannel/qwebchannel.js", ":/scripts/relay.js"},
           Documents::NotEmbedded);
    inject(page, QWebEngineScript::MainWorld, {":/scripts/page_interface.js"}, Documents::NotEmbedded);
    connect(&page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
        const bool embedded = loading.url().scheme().toStdString() == asset_scheme;
        if (embedded && loading.status() == QWebEngineLoadingInfo::LoadSucceededStatus) take_place_of_document({});
    });
}

void Bridge::deliver(const std::string& document, const std::string& message) {
    if (document == document_) Q_EMIT delivered(QString::fromStdString(document), QString::fromStdString(message));
}

void Bridge::answer(const std::string& document, int number, const std::string& message) {
    if (document == document_) {
        Q_EMIT answered(QString::fromStdString(document), number, QString::fromStdString(message));
    }
}

void Bridge::start(const QString& document) { take_place_of_document(bytes_of(document)); }

void Bridge::take_place_of_document(std::string document) {
    document_ = std::move(document);
    handlers_.document_started(document_);
}

void Bridge::call(const QString& document, const QString& address, int number, const QString& command,
                  const QString& arguments) {
    handlers_.called({bytes_of(document), bytes_of(address), number, bytes_of(command), bytes_of(arguments)});
}

}  // namespace vendarilo
