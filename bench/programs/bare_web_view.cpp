// bench-bare-web-view ADDRESS WIDTH HEIGHT: the least program that shows a page in a window of that size, with Qt's
// web view and nothing else. The start-up figures measure the application against it.

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    QApplication application(argc, argv);
    QWebEngineView view;
    view.resize(std::stoi(argv[2]), std::stoi(argv[3]));
    view.show();
    view.load(QUrl(QString::fromUtf8(argv[1])));
    return QApplication::exec();
}
