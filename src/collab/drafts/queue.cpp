/*
 * Keeps a project's waiting drafts in one JSON file, which a change reads, alters and writes back
 * whole. Writers need a `HeldProject`, so that changes made under the project's lock do not
 * overwrite each other. Reading for display needs only the folder.
 */
#include "collab/drafts/queue.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::drafts {

Path queue_file(const Path& folder) { return meta_dir(folder) / "queue.json"; }

Queue load_queue(const Path& folder) { return read_json_or_default<Queue>(queue_file(folder)); }

Result<Queue> load_queue_to_change(const Path& folder) { return read_json_to_change<Queue>(queue_file(folder)); }

Result<> save_queue(const HeldProject& held, const Queue& queue) {
    return write_json(queue_file(held.folder()), queue);
}

Result<> update_queue(const HeldProject& held, const std::function<void(Queue&)>& change) {
    // A failed read returns here, before anything is saved, so drafts in a file that is unreadable
    // for the moment are not replaced by an empty queue.
    auto queue = TRY(load_queue_to_change(held.folder()));
    change(queue);
    return save_queue(held, queue);
}

void remove_files(const Path& folder, const Item& item) {
    for (const auto& file : {item.packed, item.manifest, item.diff}) std::ignore = remove_item(at(folder, file));
}

Result<> enqueue(const HeldProject& held, const Item& item) {
    const auto queued = update_queue(held, [&](Queue& queue) {
        queue.items.push_back(item);
        queue.stopped.reset();
    });
    if (!queued) remove_files(held.folder(), item);
    return queued;
}

}  // namespace vendarilo::collab::drafts
