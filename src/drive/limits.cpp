/*
 * Picks refused uploads out of the drive program's log and tells the user. Each line goes through
 * find_limit, which needs both a file name and a refusal with a known status. The function from
 * watch_for_limits then sets the tray notice and may open a dialog on another thread.
 */
#include "drive/limits.hpp"

#include <set>

#include "base/text.hpp"
#include "drive/rclone/refusal.hpp"

namespace vendarilo::drive {
namespace {

/// The file that an error line is about.
std::optional<std::string> refused_name(std::string_view line) {
    constexpr std::string_view mark = " ERROR : ";
    const auto start = line.find(mark);
    if (start == std::string_view::npos) return std::nullopt;

    // The summary of a retried operation repeats the error with no file in front of it, and a failed listing names
    // none either.
    const auto report = line.substr(start + mark.size());
    // In " ERROR : docs/a.txt: Failed" the report starts at "docs", the path ends at position 10,
    // and the name becomes "a.txt".
    const auto path_end = report.find(": ");
    if (report.starts_with("Attempt ") || report.starts_with("IO error: ") || path_end == std::string_view::npos) {
        return std::nullopt;
    }

    const auto name = trim(split(report.substr(0, path_end), '/').back());
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

void tell(App& app, DriveListener& listener, const Limit& limit) {
    const MessageDialog dialog{.title = "Vendarilo",
                               .text = limit.dialog_message(),
                               .kind = MessageDialog::Kind::Warning,
                               .confirm_label = "Open Vendarilo",
                               .cancel_label = "Close"};
    if (app.dialogs.show_message(dialog)) listener.open_app();
}

}  // namespace

std::string Limit::tray_notice() const {
    if (kind == TooLarge) return fmt::format("Too large to upload: {}", name);
    return fmt::format("Storage full: {} was not uploaded", name);
}

std::string Limit::dialog_message() const {
    if (kind == TooLarge) return fmt::format("{} was not uploaded. {}", name, detail);
    return fmt::format(
        "Your Vendarilo storage is full. {} was not uploaded. Open Vendarilo to make room or to get more storage.",
        name);
}

std::optional<Limit> find_limit(std::string_view line) {
    line = trim_end(line);
    const auto name = refused_name(line);
    const auto refusal = rclone::refusal_in(line);
    if (!name || !refusal) return std::nullopt;

    if (refusal->status == 507) return Limit{Limit::StorageFull, *name};
    if (refusal->status != 413) return std::nullopt;
    // The status alone is not enough: without the server's sentence about the size of one file, a
    // 413 is no limit here.
    if (auto detail = rclone::server_sentence(*refusal, "One file can be")) {
        return Limit{Limit::TooLarge, *name, *std::move(detail)};
    }
    return std::nullopt;
}

std::function<void(std::string_view line)> watch_for_limits(MountManager& manager, std::uint64_t generation) {
    // The set belongs to the returned function, so a new watcher starts with no kind told. The
    // manager is held by reference and must outlive the function.
    return [&manager, generation, told = std::set<Limit::Kind>()](std::string_view line) mutable {
        const auto limit = find_limit(line);
        if (!limit) return;

        manager.set_limit_notice(generation, limit->tray_notice());
        // The notice above follows every limit, but a second file of the same kind stops here and
        // opens no dialog.
        if (!told.insert(limit->kind).second) return;
        // The thread gets its own copy of the limit, since this call returns while the dialog may
        // still be open.
        manager.app.threads.spawn("a storage-limit dialog",
                                  [&manager, limit] { tell(manager.app, manager.listener, *limit); });
    };
}

}  // namespace vendarilo::drive
