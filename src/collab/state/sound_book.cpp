/*
 * Answers from the session's sound book what the user chose for a track, how work on it stands and
 * whether its instrument is lacking, and writes the last two into the rows for the page. Plugin
 * names are compared in a reduced form.
 */
#include "collab/state/sound_book.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab {
namespace {

bool names_one_of(const Json& value, const PluginNames& names) {
    // A name without letters or digits reduces to nothing and matches nothing; otherwise "--"
    // would equal any other such name.
    const auto wanted = plain_plugin_name(text_of(value).value_or(""));
    return !wanted.empty() &&
           std::ranges::any_of(names, [&](const auto& name) { return plain_plugin_name(name) == wanted; });
}

SoundNote note_for(const Json& row, const SoundBook& book) {
    const auto track = text_of(member(row, "track"));
    return track && book.notes.contains(*track) ? book.notes.at(*track) : SoundNote();
}

}  // namespace

void new_session(Collab& collab) { collab.BOOK.exchange({}); }

// No answer means that the user has not chosen, which callers must keep apart from "off".
std::optional<bool> sound_choice_for(const Collab& collab, const Json& row) {
    const auto book = collab.BOOK.lock();
    const auto choice = book->choices.find(text_of(member(row, "track")).value_or(""));
    if (choice == book->choices.end()) return std::nullopt;
    return choice->second;
}

void decorate(Collab& collab, std::vector<Json>& rows) {
    const auto book = collab.BOOK.lock();
    // While no list of lacking plugins is known, only a row's own "missing" flag can mark it.
    const auto lacking = book->lacking.value_or(PluginNames());
    for (auto& row : rows) {
        // Rows may hold anything, and keys can be set only on an object.
        if (!row.is_object()) continue;
        const auto note = note_for(row, *book);
        row["work"] = as_json(note.work);
        row["error"] = as_json(note.error);
        row["lacks"] = lacks_instrument(row, lacking);
    }
}

bool lacks_instrument(const Json& row, const PluginNames& lacking) {
    return flag_of(member(row, "missing")) == true || names_one_of(member(row, "device"), lacking) ||
           names_one_of(member(row, "kind"), lacking);
}

// Spaces and punctuation fall away, so "My-Synth 2" and "my synth2" both become "mysynth2".
std::string plain_plugin_name(std::string_view name) {
    std::string form;
    for (const char32_t character : code_points(name)) {
        // One by one, so that a letter's lower case never depends on its neighbours.
        if (is_alphanumeric(character)) form += to_lower(from_code_points({&character, 1}));
    }
    return form;
}

}  // namespace vendarilo::collab
