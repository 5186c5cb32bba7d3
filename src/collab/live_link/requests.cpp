// Requests that the script answers under their id: sound requests and probes.

#include <algorithm>

#include "base/digest.hpp"
#include "collab/live_link/live_link.hpp"

namespace vendarilo::collab::live_link {
namespace {

bool ends_check(const Json& result) { return member(result, "name") == "done"; }

CheckItem check_item(const Json& result) {
    return {member(result, "detail"), member(result, "name"), member(result, "ok")};
}

}  // namespace

/// While it lives, the answers that carry its id are kept. Those that nobody awaits are dropped as they arrive.
class LiveLink::Awaited {
public:
    // Indexing the map makes the empty entry that `on_answer` looks for. This must come before the
    // request is sent, or a quick answer would be dropped.
    Awaited(LiveLink& link, std::string id) : link_(link), id_(std::move(id)) { link_.inner_.lock()->answers[id_]; }
    // A copy's destructor would erase the entry that the original is still waiting on.
    Awaited(const Awaited&) = delete;
    Awaited& operator=(const Awaited&) = delete;
    ~Awaited() { link_.inner_.lock()->answers.erase(id_); }

    const std::string& id() const { return id_; }

    /// All the answers, once one of them `is_last`.
    template <class IsLast>
    Result<std::vector<Json>, SoundError> collect(Duration timeout, IsLast is_last) {
        Result<std::vector<Json>, SoundError> outcome = fail(SoundError{SoundError::Silent});
        link_.inner_.wait_for(link_.app_.network_clock, timeout, [&](const Inner& inner) {
            const auto& arrived = inner.answers.at(id_);
            // Answers are looked at before the connection, so one that arrived just before a
            // disconnect still counts. If the time runs out with neither, `outcome` keeps its
            // first value, Silent.
            if (std::ranges::any_of(arrived, is_last)) {
                outcome = arrived;
                return true;
            }
            if (!inner.connected) outcome = fail(SoundError{SoundError::Gone});
            return !inner.connected;
        });
        return outcome;
    }

private:
    LiveLink& link_;
    std::string id_;
};

void LiveLink::on_answer(const Json& message) {
    const auto id = text_of(member(message, "id"));
    if (!id) return;
    inner_.update([&](Inner& inner) {
        if (const auto awaited = inner.answers.find(*id); awaited != inner.answers.end()) {
            awaited->second.push_back(message);
        }
    });
}

Result<Json, SoundError> LiveLink::ask_sound(Json request, Duration timeout) {
    Awaited awaited(*this, random_id());
    request["id"] = awaited.id();
    if (!send("sound", std::move(request))) return fail(SoundError{SoundError::Gone});

    // The first answer of any kind ends the wait. The list cannot be empty here, because `any_of`
    // finds nothing in an empty one.
    const Json answer = TRY(awaited.collect(timeout, [](const Json&) { return true; })).front();
    // Anything but a true `ok`, a missing one included, is a refusal, and its reason is "failed"
    // if the script gave none as text.
    if (member(answer, "ok") == true) return answer;
    return fail(SoundError{SoundError::Refused, text_of(member(answer, "reason")).value_or("failed")});
}

Result<std::vector<CheckItem>> LiveLink::run_check(Duration timeout) {
    Awaited awaited(*this, "check-" + random_id());
    TRY(send("probe", {{"id", awaited.id()}, {"name", "all"}, {"safe", true}}));

    // The items are kept in order of arrival, "done" among them. If that one does not come in
    // time, the earlier ones are discarded; silence and a lost connection give the same sentence.
    const auto results = awaited.collect(timeout, ends_check);
    if (!results) return fail("Ableton did not answer. Restart Ableton and try again.");
    std::vector<CheckItem> items(results->size());
    std::ranges::transform(*results, items.begin(), check_item);
    return items;
}

}  // namespace vendarilo::collab::live_link
