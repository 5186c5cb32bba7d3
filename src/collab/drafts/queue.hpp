#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json_fields.hpp"
#include "base/path.hpp"
#include "base/result.hpp"
#include "collab/state/project_locks.hpp"

namespace vendarilo::collab::drafts {

/// One draft that waits for its upload. The three paths are relative to the project folder and resolved with `at`.
struct Item {
    std::string packed;
    std::string manifest;
    std::string diff;
    std::string summary;

    /// The fingerprint of the packed set.
    std::string fp;

    /// Without one, the draft descends from the last one posted, or else from the copy's base version.
    std::optional<std::string> parent_id;
    std::optional<std::string> second_parent_id;

    /// The merge whose undoing takes this draft out of the queue.
    std::optional<std::string> merge_id;

    std::string created_at;

    static auto json_fields() {
        return fields(field("packed", &Item::packed), field("manifest", &Item::manifest), field("diff", &Item::diff),
                      field("summary", &Item::summary), field("fp", &Item::fp), field("parentId", &Item::parent_id),
                      field("secondParentId", &Item::second_parent_id), field("mergeId", &Item::merge_id),
                      field("createdAt", &Item::created_at));
    }

    bool operator==(const Item&) const = default;
};

struct Queue {
    /// Oldest first.
    std::vector<Item> items;

    /// Why the service refused a draft, until a later one is queued or posted.
    std::optional<std::string> stopped;

    static auto json_fields() {
        return fields(field("items", &Queue::items).or_default(), field("stopped", &Queue::stopped));
    }

    bool operator==(const Queue&) const = default;
};

Path queue_file(const Path& folder);

/// For showing: a file that cannot be used reads as an empty queue.
Queue load_queue(const Path& folder);

/// For acting on: a missing or damaged file is an empty queue, but one that cannot be read may still hold drafts, and
/// is a failure.
Result<Queue> load_queue_to_change(const Path& folder);

/// The queue of the held project's copy.
Result<> save_queue(const HeldProject& held, const Queue& queue);

/// Loads, changes and saves.
Result<> update_queue(const HeldProject& held, const std::function<void(Queue&)>& change);

/// Removes the draft's files, as far as they exist.
void remove_files(const Path& folder, const Item& item);

/// Adds the draft at the end and clears "stopped". It does not wake the worker. A draft that cannot be queued loses
/// its files, which nothing else would ever use or remove.
Result<> enqueue(const HeldProject& held, const Item& item);

}  // namespace vendarilo::collab::drafts
