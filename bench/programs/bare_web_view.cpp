// bench-bare-web-view [--check-page FILE] [--stored-profile FOLDER] [--hide-on-close] ADDRESS WIDTH HEIGHT: the least
// program that shows a page in a window of that size, with Qt's web view and nothing else. The start-up figures measure
// the application against it.
//
// With --check-page, it serves FILE at the application's own address of the check page, the way the application does,
// so that ADDRESS can be that page. With --stored-profile, it keeps its cookies and its cache in FOLDER, where a
// session outlives a restart, as the application's do. With --hide-on-close, closing the window, which is then named
// "Bare web view", only hides it, as the application's is hidden.

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/assets.hpp"

namespace {

QByteArray scheme_name() { return QByteArray::fromStdString(std::string(vendarilo::asset_scheme)); }

class CheckPage final : public QWebEngineUrlSchemeHandler {
public:
    CheckPage(QByteArray page, QObject* parent) : QWebEngineUrlSchemeHandler(parent), page_(std::move(page)) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        auto* const body = new QBuffer(job);
        body->setData(page_);
        job->reply("text/html", body);
    }

private:
    QByteArray page_;
};

struct Options {
    std::optional<QString> check_page;
    std::optional<QString> stored_profile;
    bool hide_on_close = false;
    QUrl address;
    int width = 0;
    int height = 0;
};

std::optional<Options> options_of(int argc, char** argv) {
    Options options;
    int at = 1;
    for (; at < argc && std::string_view(argv[at]).starts_with("--"); ++at) {
        const std::string_view name = argv[at];
        if (name == "--hide-on-close") {
            options.hide_on_close = true;
            continue;
        }
        if (at + 1 == argc) return std::nullopt;
        const auto value = QString::fromUtf8(argv[++at]);
        if (name == "--check-page") {
            options.check_page = value;
        } else if (name == "--stored-profile") {
            options.stored_profile = value;
        } else {
            return std::nullopt;
        }
    }
    if (argc - at != 3) return std::nullopt;
    options.address = QUrl::fromEncoded(argv[at]);
    options.width = std::stoi(argv[at + 1]);
    options.height = std::stoi(argv[at + 2]);
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = options_of(argc, argv);
    if (!options) return 2;
    if (options->check_page) {
        QWebEngineUrlScheme scheme(scheme_name());
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(!options->hide_on_close);

    std::unique_ptr<QWebEngineProfile> stored;
    if (options->stored_profile) {
        stored = std::make_unique<QWebEngineProfile>("main");
        stored->setPersistentStoragePath(*options->stored_profile + "/data");
        stored->setCachePath(*options->stored_profile + "/cache");
    }
    auto& profile = stored ? *stored : *QWebEngineProfile::defaultProfile();
    if (options->check_page) {
        QFile file(*options->check_page);
        if (!file.open(QIODevice::ReadOnly)) return 2;
        profile.installUrlSchemeHandler(scheme_name(), new CheckPage(file.readAll(), &profile));
    }

    QWebEnginePage page(&profile);
    QWebEngineView view;
    view.setPage(&page);
    if (options->hide_on_close) view.setWindowTitle("Bare web view");
    view.resize(options->width, options->height);
    view.show();
    view.load(options->address);
    return QApplication::exec();
}
