#pragma once

#include <optional>
#include <string>

#include "base/path.hpp"

namespace vendarilo {

struct MessageDialog {
    enum class Kind { Information, Warning };

    std::string title;

    /// Plain text, never markup.
    std::string text;

    Kind kind = Kind::Information;
    std::string confirm_label = "OK";
    std::optional<std::string> cancel_label;
};

struct FileFilter {
    std::string name;

    /// Without the dot.
    std::string extension;
};

/// Each call waits for the user, so it is made from a worker thread, never from the main thread.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// True when the confirming button was pressed.
    virtual bool show_message(const MessageDialog& dialog) = 0;

    /// Nothing when the user cancels. A chooser opens in `start`.
    virtual std::optional<Path> choose_folder(const std::string& title, const Path& start) = 0;
    virtual std::optional<Path> choose_file(const std::string& title, const FileFilter& filter, const Path& start) = 0;
};

}  // namespace vendarilo
