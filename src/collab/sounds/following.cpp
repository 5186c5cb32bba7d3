/*
 * Decides which rows of a report need work and does that work away from the caller. on_rows
 * compares the rows with the book under its lock, and starts a thread if this is the first report
 * or something changed. That thread offers earlier sounds on the first report and then gets each
 * changed sound that wants approves.
 */
#include "collab/sounds/following.hpp"

#include "base/log.hpp"
#include "collab/sounds/context.hpp"
#include "collab/sounds/requests.hpp"
#include "collab/sounds/using.hpp"
#include "collab/store/registry.hpp"

namespace vendarilo::collab::sounds {
namespace {

// A value that is not exactly true, such as null or a text, counts as false.
bool says(const Json& row, std::string_view key) { return member(row, key) == true; }

bool is_shared(const Json& row) { return !member(row, "from").is_null(); }

bool is_shared_by_another(const Json& row) { return is_shared(row) && !says(row, "mine"); }

/// Enters the row in the book, and answers whether it is news.
bool see(SoundBook& book, const Json& row) {
    // A row without a track or revision cannot be compared with a later one, so it is left out of
    // the book.
    const auto track = text_of(member(row, "track"));
    const auto rev = integer_of(member(row, "rev"));
    if (!is_shared_by_another(row) || !track || !rev) return false;

    const SeenRow now{*rev, says(row, "missing")};
    const auto [entry, is_new] = book.seen.try_emplace(*track, now);
    // Revision 3 marked missing, then revision 3 no longer missing, is news, although the revision
    // is the same. The same pair again is not.
    return is_new || std::exchange(entry->second, now) != now;
}

struct News {
    bool first = false;
    std::vector<Json> changed;
};

News news_in(Collab& collab, const std::vector<Json>& rows) {
    // Held for the whole pass, so two reports cannot both count as the first or both find the same
    // row new.
    const auto book = collab.BOOK.lock();
    News news{.first = !std::exchange(book->started, true)};
    for (const auto& row : rows) {
        if (see(*book, row)) news.changed.push_back(row);
    }
    return news;
}

void offer_again(live_link::LiveLink& link, const std::string& track, const Shared& sound) {
    const auto taken = ask_raw(
        link, "share", {{"track", track}, {"device", sound.device}, {"clips", sound.clips}, {"sum", sound.sum}});
    if (!taken) log_line("[live] could not share an earlier sound again: {}", describe(taken.error()));
}

void follow(Collab& collab, const std::string& project_id, const std::vector<Json>& rows, const News& news) {
    const auto copy = find(collab.app, project_id);
    if (!copy) return;

    // May have to ask the engine, which is why it runs on this thread and not in on_rows.
    const auto lacked = lacking(collab, copy->folder);
    if (news.first) {
        // The page got these rows before it was known what this computer lacks.
        sounds_changed(collab);
        for (const auto& [track, sound] : to_offer(rows, all_shared(copy->folder), lacked)) {
            offer_again(collab.live, track, sound);
        }
    }
    for (const auto& row : news.changed) {
        if (!wants(row, lacked, sound_choice_for(collab, row))) continue;
        const auto got = get(collab, project_id, copy->folder, row);
        // The other rows still get their turn. The book already holds this row, so the same report
        // does not bring it back; a changed one does.
        if (!got) log_line("[live] could not play a shared sound: {}", got.error());
    }
}

}  // namespace

void on_rows(Collab& collab, const std::string& project_id, const std::vector<Json>& rows) {
    if (rows.empty()) return;
    const auto news = news_in(collab, rows);
    if (!news.first && news.changed.empty()) return;
    // The rows and the news are copied because the thread outlives this call. Collab is held by
    // reference and must outlive the thread.
    collab.app.threads.spawn("following shared sounds",
                             [&collab, project_id, rows, news] { follow(collab, project_id, rows, news); });
}

bool wants(const Json& row, const PluginNames& lacking, std::optional<bool> choice) {
    // Comes before the user's choice, so even a choice of true does not fetch a refused sound.
    if (!is_shared_by_another(row) || says(row, "refused")) return false;
    // On the user's own track with its instrument present and "here" not set, the answer is false
    // without a choice, and true if they chose true.
    return choice.value_or(says(row, "here") || !says(row, "own") || lacks_instrument(row, lacking));
}

std::vector<std::pair<std::string, Shared>> to_offer(const std::vector<Json>& rows, SharedSounds shared,
                                                     const PluginNames& lacking) {
    std::vector<std::pair<std::string, Shared>> offers;
    for (const auto& row : rows) {
        const auto track = text_of(member(row, "track"));
        const auto name = text_of(member(row, "name"));
        // A track whose instrument is missing here is passed over, even if a sound is recorded
        // under its name.
        if (!track || !name || !says(row, "own") || is_shared(row) || lacks_instrument(row, lacking)) continue;

        // Taken out, so that of two tracks with one name only the first gets the sound.
        if (auto entry = shared.extract(*name)) offers.emplace_back(*track, std::move(entry.mapped()));
    }
    return offers;
}

}  // namespace vendarilo::collab::sounds
