#include "drive/limits.hpp"

#include <set>

#include "base/text.hpp"

namespace vendarilo::limits {
namespace {

/// The file that an error line is about.
std::optional<std::string> refused_name(std::string_view line) {
    constexpr std::string_view mark = " ERROR : ";
    const auto start = line.find(mark);
    if (start == std::string_view::npos) return std::nullopt;

    // The summary of a retried operation repeats the error, with no file in front of it.
    const auto report = line.substr(start + mark.size());
    const auto path_end = report.find(": ");
    if (report.starts_with("Attempt ") || path_end == std::string_view::npos) return std::nullopt;

    const auto name = trim(split(report.substr(0, path_end), '/').back());
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

std::optional<std::string> size_explanation(std::string_view line) {
    for (const std::string_view status : {": 413 Request Entity Too Large", ": 413 Payload Too Large", ": 413"}) {
        if (!line.ends_with(status)) continue;
        line.remove_suffix(status.size());
        const auto start = line.find("One file can be");
        if (start == std::string_view::npos) break;
        return std::string(trim(line.substr(start)));
    }
    return std::nullopt;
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
    if (!name) return std::nullopt;

    if (line.ends_with(": 507 Insufficient Storage")) return Limit{Limit::StorageFull, *name};
    if (const auto detail = size_explanation(line)) return Limit{Limit::TooLarge, *name, *detail};
    return std::nullopt;
}

std::function<void(std::string_view line)> watch(App& app, DriveListener& listener) {
    return [&app, &listener, told = std::set<Limit::Kind>()](std::string_view line) mutable {
        const auto limit = find_limit(line);
        if (!limit) return;

        listener.set_limit_notice(limit->tray_notice());
        if (!told.insert(limit->kind).second) return;
        app.threads.spawn("a storage-limit dialog", [&app, &listener, limit] { tell(app, listener, *limit); });
    };
}

}  // namespace vendarilo::limits
