#include "collab/drafts/worker_thread.hpp"

#include <algorithm>
#include <map>

#include "base/back_off.hpp"
#include "collab/drafts/queue.hpp"
#include "collab/drafts/uploading.hpp"
#include "collab/events/page_events.hpp"
#include "collab/store/registry.hpp"

namespace vendarilo::collab::drafts {
namespace {

constexpr Duration longest_rest = 600s;

/// After a project's failed flushes in a row.
Schedule retry_pauses() { return Schedule::rising({5s, 30s, 120s, 600s}); }

class Uploader {
public:
    explicit Uploader(Collab& collab) : collab_(collab), clock_(collab.app.clock) {}

    /// Visits every project that has drafts waiting, and gives the time of the next pass.
    Instant pass() {
        auto first_retry = Instant::max();
        if (const auto api = Api::from_sign_in(collab_.app)) {
            for (const auto& copy : registered_copies(collab_.app)) {
                const auto& entry = copy.entry;
                if (entry.read_only || load_queue(entry.folder).items.empty()) continue;
                if (clock_.now() >= retry_time(entry).value_or(Instant::min())) visit(*api, entry);
                first_retry = std::min(first_retry, retry_time(entry).value_or(Instant::max()));
            }
        }
        return std::min(first_retry, clock_.now() + longest_rest);
    }

private:
    std::optional<Instant> retry_time(const Entry& entry) const {
        const auto found = retries_.find(entry.project_id);
        if (found == retries_.end()) return std::nullopt;
        return found->second.due();
    }

    void visit(const Api& api, const Entry& entry) {
        // One whose folder went to another project meanwhile has no drafts to upload.
        const auto held = collab_.project_lock(entry.project_id, entry.folder);
        if (!held) return;
        const auto stopped_before = load_queue(entry.folder).stopped;
        const auto flushed = flush_locked(*held, api);
        if (!flushed && flushed.error().kind != FlushError::Kind::Refused) {
            retry_later(entry);
            return;
        }

        // Once the service refused a draft, the person has been told, and is told again only after a new save.
        retries_.erase(entry.project_id);
        if (!flushed && !stopped_before) {
            events::emit_error(collab_.app, entry.project_id, "draft_refused", flushed.error().message);
        }
    }

    void retry_later(const Entry& entry) {
        retries_.try_emplace(entry.project_id, clock_, retry_pauses()).first->second.failed();
    }

    Collab& collab_;
    Clock& clock_;
    std::map<std::string, BackOff> retries_;
};

}  // namespace

void start_worker(Collab& collab) {
    collab.app.threads.spawn("the drafts worker", [&collab] {
        Uploader uploader(collab);
        while (collab.worker.rest_until(collab.app.clock, uploader.pass())) {
        }
    });
}

}  // namespace vendarilo::collab::drafts
