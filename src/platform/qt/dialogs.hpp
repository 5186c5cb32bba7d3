#pragma once

#include <QFileDialog>

#include "host/dialogs.hpp"
#include "platform/qt/main_window.hpp"

namespace vendarilo {

/// The event loop goes on while a dialog is open. One that is still open at the exit is never answered.
class QtDialogs final : public Dialogs {
public:
    QtDialogs(EventLoop& loop, QtMainWindow& window) : loop_(loop), window_(window) {}

    bool show_message(const MessageDialog& dialog) override;
    std::optional<Path> choose_folder(const std::string& title, const Path& start) override;
    std::optional<Path> choose_file(const std::string& title, const FileFilter& filter, const Path& start) override;

private:
    /// Makes a dialog on the main thread, and reads its answer there once the user has closed it.
    template <class Dialog, class Answer>
    Answer ask(std::function<void(Dialog&)> prepare, std::function<Answer(const Dialog&)> read);

    std::optional<Path> choose(const std::string& title, QFileDialog::FileMode mode, const std::string& name_filter,
                               const Path& start);

    EventLoop& loop_;
    QtMainWindow& window_;
};

}  // namespace vendarilo
