#include "drive/recovery.hpp"

#include <ctime>

#include "base/file.hpp"
#include "base/files.hpp"
#include "base/text.hpp"
#include "drive/rclone/rclone.hpp"
#include "drive/unsent_files.hpp"

namespace vendarilo::drive {
namespace {

constexpr std::size_t chunk = 1 << 16;

/// Fills the buffer unless the file ends first.
IoResult<std::string> read_some(const File& file, std::size_t wanted) {
    std::string bytes(wanted, '\0');
    std::size_t filled = 0;
    while (filled < wanted) {
        const auto read = TRY(file.read(std::span(bytes).subspan(filled)));
        if (read.empty()) break;
        filled += read.size();
    }
    bytes.resize(filled);
    return bytes;
}

/// Whether the file `whole` begins with all that `part` holds; with `exactly`, whether the two are the same.
bool begins_with(const Path& whole, const Path& part, bool exactly) {
    const auto wholes = file_info(whole);
    const auto parts = file_info(part);
    if (!wholes || !parts || wholes->kind != FileKind::File || parts->kind != FileKind::File) return false;
    if (exactly ? wholes->size != parts->size : wholes->size < parts->size) return false;

    const auto longer = File::open(whole);
    const auto shorter = File::open(part);
    if (!longer || !shorter) return false;
    while (true) {
        const auto piece = read_some(*shorter, chunk);
        if (!piece) return false;
        if (piece->empty()) return true;
        if (read_some(*longer, piece->size()) != *piece) return false;
    }
}

std::string stamp_of(WallTime time) {
    const auto seconds = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(time));
    std::tm local{};
    localtime_r(&seconds, &local);
    return fmt::format("{:04}-{:02}-{:02} {:02}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec);
}

/// The folder of one set of copies that wait: a copy's path in the drive below "vfs", its record below "vfsMeta".
struct Waiting {
    Path folder;

    std::string stamp() const { return folder.filename().native(); }
    Path copy(const Path& relative) const { return folder / rclone::cache_copies / relative; }
    Path record(const Path& relative) const { return folder / rclone::cache_records / relative; }
    std::vector<Path> copies() const { return files_in(folder / rclone::cache_copies); }

    /// Where a write of this copy onto the drive may have left a part of it.
    bool may_have_written(const Path& relative, const Path& at) const {
        return at == relative || at == recovered_name(relative, stamp());
    }
};

std::vector<Waiting> waiting_in(const Path& recovery_folder) {
    std::vector<Waiting> found;
    for (const auto& item : folder_items(recovery_folder).value_or(std::vector<Path>())) {
        if (is_real_folder(item)) found.push_back({item});
    }
    return found;
}

/// A folder of its own for each start, since the time is only that of the second.
std::optional<Waiting> new_waiting(const Path& recovery_folder, WallTime now) {
    if (!create_folders(recovery_folder)) return std::nullopt;
    const auto stamp = stamp_of(now);
    for (int number = 1; number < 100; ++number) {
        const auto folder = recovery_folder / (number == 1 ? stamp : fmt::format("{} {}", stamp, number));
        if (create_folder(folder)) return Waiting{folder};
    }
    return std::nullopt;
}

bool move_into(const Path& from, const Path& to) { return create_folders(to.parent_path()) && rename_path(from, to); }

/// Moves copies into one new folder of those that wait, made when the first comes.
class Aside {
public:
    Aside(const Path& recovery_folder, WallTime now) : recovery_folder_(recovery_folder), now_(now) {}

    bool take(const Path& copy, const Path& record, const Path& relative) {
        if (!waiting_) waiting_ = new_waiting(recovery_folder_, now_);
        const bool moved = waiting_ && move_into(copy, waiting_->copy(relative));
        if (moved && path_exists(record)) std::ignore = move_into(record, waiting_->record(relative));
        return moved;
    }

private:
    Path recovery_folder_;
    WallTime now_;
    std::optional<Waiting> waiting_;
};

/// A path that the program's log names stays inside the drive.
bool is_inside(const Path& relative) {
    return !relative.empty() && relative.is_relative() &&
           std::ranges::none_of(relative, [](const Path& part) { return part == ".." || part == "."; });
}

/// Removes the folders that nothing is left in, up to `top`.
void prune(const Path& top) {
    for (const auto& item : folder_items(top).value_or(std::vector<Path>())) {
        if (!is_real_folder(item)) continue;
        prune(item);
        if (folder_items(item).value_or(std::vector<Path>{item}).empty()) std::ignore = remove_tree(item);
    }
}

/// Whether the drive's file is as it was when the user began to write over it, told by the program's own words for
/// it: "{size},{time of change},{hash}".
bool is_still(const FileInfo& drives, std::string_view base) {
    const auto parts = split(base, ',');
    if (parts.size() < 2 || parts[1].size() < 19) return false;
    const auto seconds =
        std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(drives.modified));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const auto changed = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", utc.tm_year + 1900, utc.tm_mon + 1,
                                     utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return parse_integer<std::uint64_t>(parts[0]) == drives.size && parts[1].substr(0, 19) == changed;
}

/// A new file goes to its own name, which nobody else had, whole or not; a file written over another only when it
/// was written whole, and nobody has changed that file since.
bool may_take_the_place(const CopyRecord& record, const Path& original) {
    if (!record.base) return false;
    const auto drives = file_info(original);
    if (record.base->empty()) return !drives && drives.error().code == ENOENT;
    return record.state == CopyRecord::Unsent && drives && is_still(*drives, *record.base);
}

/// A file of the server's that the program died writing over before any byte came: there is nothing to keep.
bool is_only_a_truncation(const CopyRecord& record, const Path& copy) {
    const auto copied = file_info(copy);
    return record.state == CopyRecord::Unvouched && record.base && !record.base->empty() && copied && copied->size == 0;
}

Path free_name_beside(const Path& mount, const Path& relative, std::string_view stamp) {
    for (int number = 1;; ++number) {
        const auto name = recovered_name(relative, stamp, number);
        if (!path_exists(mount / name)) return name;
    }
}

}  // namespace

Path recovered_name(const Path& relative, std::string_view stamp, int number) {
    const auto label = number == 1 ? std::string(stamp) : fmt::format("{} {}", stamp, number);
    const auto name =
        fmt::format("{} (recovered {}){}", path_text(relative.stem()), label, path_text(relative.extension()));
    return relative.parent_path() / name;
}

std::string recovered_note(const std::vector<std::string>& names) {
    return fmt::format("Recovered after the drive stopped: {}.", join(names, ", "));
}

void set_aside_unsent(const Path& account_folder, const Path& recovery_folder, WallTime now) {
    std::vector<std::pair<Waiting, Path>> waiting;
    for (const auto& earlier : waiting_in(recovery_folder)) {
        for (const auto& relative : earlier.copies()) waiting.emplace_back(earlier, relative);
    }
    Aside aside(recovery_folder, now);
    bool all_moved = true;

    const auto copies = account_folder / rclone::cache_copies;
    const auto records = account_folder / rclone::cache_records;
    for (const auto& drive_folder : folder_items(copies).value_or(std::vector<Path>())) {
        const auto name = drive_folder.filename();
        for (const auto& relative : files_in(drive_folder)) {
            const auto copy = drive_folder / relative;
            const auto record = records / name / relative;
            const auto state = judge_copy(record, copy).state;
            if (state == CopyRecord::Sent) continue;

            // A copy written whole but shorter is a save of the user's own.
            const bool is_part_of_one_waiting = std::ranges::any_of(waiting, [&](const auto& earlier) {
                const auto& [folder, theirs] = earlier;
                return folder.may_have_written(theirs, relative) &&
                       begins_with(folder.copy(theirs), copy, state == CopyRecord::Unsent);
            });
            if (is_part_of_one_waiting) {
                all_moved = remove_item(copy) && all_moved;
                std::ignore = remove_item(record);
                continue;
            }

            all_moved = aside.take(copy, record, relative) && all_moved;
        }
    }

    // The names that earlier versions gave the drive's folder, which hold nothing now but copies of the server's files.
    if (!all_moved) return;
    for (const auto& top : {copies, records}) {
        for (const auto& drive_folder : folder_items(top).value_or(std::vector<Path>())) {
            if (drive_folder.filename() != rclone::cache_drive_name) std::ignore = remove_tree(drive_folder);
        }
    }
}

bool set_aside_named(const Path& account_folder, const Path& recovery_folder, WallTime now,
                     const std::vector<std::string>& paths) {
    const auto copies = account_folder / rclone::cache_copies / rclone::cache_drive_name;
    const auto records = account_folder / rclone::cache_records / rclone::cache_drive_name;
    Aside aside(recovery_folder, now);
    bool any = false;
    for (const auto& path : paths) {
        const Path relative(path);
        if (!is_inside(relative) || !is_file(copies / relative)) continue;
        any = aside.take(copies / relative, records / relative, relative) || any;
    }
    return any;
}

std::vector<std::string> write_back(const Path& recovery_folder, const Path& mount,
                                    const std::function<bool()>& may_go_on) {
    std::vector<std::string> beside;
    for (const auto& waiting : waiting_in(recovery_folder)) {
        for (const auto& relative : waiting.copies()) {
            if (!may_go_on()) return beside;
            const auto copy = waiting.copy(relative);
            const auto original = mount / relative;
            const auto record = judge_copy(waiting.record(relative), copy);
            if (!begins_with(original, copy, true) && !is_only_a_truncation(record, copy)) {
                const auto target = may_take_the_place(record, original)
                                        ? relative
                                        : free_name_beside(mount, relative, waiting.stamp());
                if (!create_folders((mount / target).parent_path()) || !copy_regular_file(copy, mount / target)) {
                    return beside;
                }
                if (target != relative) beside.push_back(path_text(target));
            }
            std::ignore = remove_item(copy);
            std::ignore = remove_item(waiting.record(relative));
        }
        prune(waiting.folder);
        if (folder_items(waiting.folder).value_or(std::vector<Path>{waiting.folder}).empty()) {
            std::ignore = remove_tree(waiting.folder);
        }
    }
    return beside;
}

}  // namespace vendarilo::drive
