/*
 * Serves the application's embedded files to web views under a scheme of their own. The scheme is
 * registered first, for the whole process; a handler installed on a profile then answers that
 * profile's requests from memory.
 */
#include "platform/qt/embedded_scheme.hpp"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include "shell/assets.hpp"

namespace vendarilo {
namespace {

QByteArray scheme_name() { return QByteArray::fromStdString(std::string(asset_scheme)); }

class EmbeddedFiles final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        // The path stays percent-encoded, so "/a%20b" is looked up in just that form.
        const auto file = serve_asset(job->requestUrl().path(QUrl::FullyEncoded).toStdString());
        if (!file) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);

        // The engine reads the body after this returns, so the buffer belongs to the job and goes
        // with it.
        auto* const body = new QBuffer(job);
        body->setData(QByteArray::fromStdString(file->body));
        job->reply(QByteArray::fromStdString(file->media_type), body);
    }
};

}  // namespace

void register_embedded_scheme() {
    // Not a `LocalScheme`: its pages could not make the check page's request.
    QWebEngineUrlScheme scheme(scheme_name());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void serve_embedded_files(QWebEngineProfile& profile) {
    // The profile does not take ownership on installing, hence it is also made the handler's
    // parent.
    profile.installUrlSchemeHandler(scheme_name(), new EmbeddedFiles(&profile));
}

}  // namespace vendarilo
