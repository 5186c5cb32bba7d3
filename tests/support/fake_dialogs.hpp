/*
 * Records each dialog and answers it from values set beforehand, without waiting; left unset, the
 * user declines messages and picks nothing.
 */
#pragma once

#include <atomic>
#include <vector>

#include "base/guarded.hpp"
#include "host/dialogs.hpp"

namespace vendarilo::test {

/// A user who answers every dialog at once, as the test has set.
class FakeDialogs final : public Dialogs {
public:
    std::atomic<bool> confirms = false;
    Guarded<std::optional<Path>> choice;

    Guarded<std::vector<MessageDialog>> messages;
    Guarded<std::vector<std::string>> chooser_titles;
    Guarded<std::vector<Path>> chooser_starts;

    bool show_message(const MessageDialog& dialog) override {
        messages.lock()->push_back(dialog);
        return confirms;
    }

    std::optional<Path> choose_folder(const std::string& title, const Path& start) override {
        chooser_titles.lock()->push_back(title);
        chooser_starts.lock()->push_back(start);
        // Copied, not taken, so the same choice answers later choosers too until the test changes
        // it.
        return choice.copy();
    }

    std::optional<Path> choose_file(const std::string& title, const FileFilter& /*filter*/,
                                    const Path& start) override {
        // File choosers land in the same lists as folder choosers and get the same `choice`.
        return choose_folder(title, start);
    }
};

}  // namespace vendarilo::test
