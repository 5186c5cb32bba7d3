/*
 * Shows message boxes and file choosers on the main thread while the calling thread waits for the
 * answer. Each public method passes `ask` one function that fills the dialog in and another that
 * reads the result after it closes. The caller must not be on the main thread: its wait would hold
 * up the loop that has to run the posted work.
 */
#include "platform/qt/dialogs.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <future>

namespace vendarilo {

template <class Dialog, class Answer>
Answer QtDialogs::ask(std::function<void(Dialog&)> prepare, std::function<Answer(const Dialog&)> read) {
    std::promise<Answer> answer;
    auto given = answer.get_future();
    loop_.post([&] {
        auto* const main = window_.widget();
        // A hidden or minimized main window is no parent, so the dialog then stands as a window of
        // its own.
        auto* const parent = main && main->isVisible() && !main->isMinimized() ? main : nullptr;
        auto* const dialog = new Dialog(parent);
        prepare(*dialog);
        // `dialog` is captured by value because the posted function has returned by the time this
        // runs. The other references stay valid, since `ask` is still waiting in its frame.
        QObject::connect(
            dialog, &QDialog::finished, dialog,
            [&, dialog] {
                dialog->deleteLater();
                // The answer is read before the caller wakes. Moving the promise out first lets
                // the caller return and destroy `answer` while `set_value` is still finishing.
                std::promise(std::move(answer)).set_value(read(*dialog));
            },
            Qt::SingleShotConnection);
        dialog->open();
        dialog->raise();
        dialog->activateWindow();
    });
    return given.get();
}

bool QtDialogs::show_message(const MessageDialog& dialog) {
    const auto prepare = [&](QMessageBox& box) {
        box.setWindowTitle(QString::fromStdString(dialog.title));
        box.setTextFormat(Qt::PlainText);
        box.setText(QString::fromStdString(dialog.text));
        box.setIcon(dialog.kind == MessageDialog::Kind::Warning ? QMessageBox::Warning : QMessageBox::Information);
        box.setDefaultButton(box.addButton(QString::fromStdString(dialog.confirm_label), QMessageBox::AcceptRole));
        // With a cancel button, Escape counts as a refusal. Without one, Escape presses the sole
        // button and the result is true.
        if (dialog.cancel_label) box.addButton(QString::fromStdString(*dialog.cancel_label), QMessageBox::RejectRole);
    };
    return ask<QMessageBox, bool>(
        prepare, [](const QMessageBox& box) { return box.buttonRole(box.clickedButton()) == QMessageBox::AcceptRole; });
}

std::optional<Path> QtDialogs::choose_folder(const std::string& title, const Path& start) {
    return choose(title, QFileDialog::Directory, "", start);
}

std::optional<Path> QtDialogs::choose_file(const std::string& title, const FileFilter& filter, const Path& start) {
    // A filter named "Text" with the extension "txt" becomes "Text (*.txt)".
    return choose(title, QFileDialog::ExistingFile, fmt::format("{} (*.{})", filter.name, filter.extension), start);
}

std::optional<Path> QtDialogs::choose(const std::string& title, QFileDialog::FileMode mode,
                                      const std::string& name_filter, const Path& start) {
    const auto prepare = [&](QFileDialog& chooser) {
        chooser.setWindowTitle(QString::fromStdString(title));
        chooser.setDirectory(QFile::decodeName(QByteArray::fromStdString(start.native())));
        chooser.setFileMode(mode);
        chooser.setOption(QFileDialog::ShowDirsOnly, mode == QFileDialog::Directory);
        if (!name_filter.empty()) chooser.setNameFilter(QString::fromStdString(name_filter));
    };
    return ask<QFileDialog, std::optional<Path>>(prepare, [](const QFileDialog& chooser) -> std::optional<Path> {
        const auto chosen = chooser.selectedFiles();
        // The result is checked as well, since a cancelled chooser can still report a selection.
        if (chooser.result() != QDialog::Accepted || chosen.isEmpty()) return std::nullopt;
        return QFile::encodeName(chosen.first()).toStdString();
    });
}

}  // namespace vendarilo
