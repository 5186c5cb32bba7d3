/*
 * Names, finds and removes the set file in which a review is heard. Which merge owns that file is
 * read from marks in the merge folders, each holding the preview's name, and not from the file
 * itself. A write is framed by `disown` before it and `mark_as_written_by` after it, so one that
 * breaks off leaves a file that no merge counts as its own.
 */
#include "collab/flows/preview.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::flows {
namespace {

/// Holds the preview's name.
Path mark_file(const MergeFolder& merge) { return merge.path() / "wrote-preview"; }

Result<bool> has_mark(const MergeFolder& merge, std::string_view name) {
    const auto marked = read_text(mark_file(merge));
    // Only Unreadable is passed on as an error; any other failed read counts as no mark.
    if (!marked && marked.error().kind == ReadError::Kind::Unreadable) return fail(marked.error());
    // On a Mac's usual volume, names that differ only in letter case are one file.
    return marked && to_lower(*marked) == to_lower(name);
}

}  // namespace

std::string preview_name(const State& state, std::string_view author) {
    const auto ending = [](std::string_view author) { return fmt::format(" (review - {}).als", author); };
    // The author's name may take half of the room, and the set's the rest.
    const auto author_name = safe_name(author);
    // The ending without an author is 16 bytes, so the author gets at most half of what
    // longest_name_bytes leaves after those 16.
    const auto author_part = first_bytes(author_name, (longest_name_bytes - ending("").size()) / 2);
    const auto set_name = safe_name(set_stem(state.project_set_name()));
    return fitted_name(set_name, ending(author_part));
}

Result<Preview> Preview::of(const HeldProject& held, const std::string& merge_id, const Plan& plan) {
    if (!plan.preview) return fail("The review preview is missing.");
    return Preview(held, merge_id, *plan.preview);
}

// A mark that cannot be read counts as none, so the user has to listen again.
bool Preview::is_current() const { return is_file(path()) && has_mark({held_, merge_id_}, name_).value_or(false); }

Result<std::optional<std::string>> Preview::disown() const {
    auto former = TRY(owner());
    if (former) TRY(forget_mark(held_, *former));
    return former;
}

Result<> Preview::mark_as_written_by(const std::string& merge_id) const {
    return write_atomic(mark_file({held_, merge_id}), name_);
}

void Preview::remove() const {
    const auto found = owner();
    // With no owner the file goes too. With another merge as owner, or when the search for one
    // fails, it stays.
    if (found && found->value_or(merge_id_) == merge_id_) std::ignore = remove_item(path());
}

Result<> Preview::forget_mark(const HeldProject& held, const std::string& merge_id) {
    const auto mark = mark_file({held, merge_id});
    const auto removed = remove_item(mark);
    // A mark that was not there is as good as removed, so callers need not look for it first.
    if (!removed && !removed.error().missing()) return could_not_write(mark, removed.error());
    return {};
}

Result<std::optional<std::string>> Preview::owner() const {
    const auto merges = merges_dir(held_.folder());
    const auto entries = folder_items(merges);
    if (!entries) return could_not_read(merges, entries.error());

    for (const auto& entry : *entries) {
        auto id = entry.filename().native();
        if (TRY(has_mark({held_, id}, name_))) return id;
    }
    return std::nullopt;
}

}  // namespace vendarilo::collab::flows
