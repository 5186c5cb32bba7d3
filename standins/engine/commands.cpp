#include "standins/engine/commands.hpp"

#include <algorithm>

#include "base/json_file.hpp"
#include "standins/engine/carrying.hpp"
#include "standins/engine/merging.hpp"
#include "standins/engine/packing.hpp"

namespace vendarilo::standin {
namespace {

// Holds references only, so it must not outlive the call it was made for.
struct Request {
    const EngineControl& computer;
    const std::vector<std::string>& arguments;

    Result<std::string> at(std::size_t index) const {
        if (index >= arguments.size()) return fail("an argument is missing");
        return arguments[index];
    }

    Result<std::string> value(std::string_view flag) const {
        // Word 0 is the command, and flags stand at 1, 3, 5 and so on with their values between
        // them. Stepping by two keeps a value that looks like a flag from being taken for one. If
        // a flag is given twice, the first counts.
        for (std::size_t index = 1; index < arguments.size(); index += 2) {
            if (arguments[index] == flag) return at(index + 1);
        }
        return fail("{} is missing", flag);
    }

    Result<ToySet> set(std::string_view flag) const { return ToySet::read(TRY(value(flag))); }

    /// The default value when the flag is not given.
    template <class T>
    Result<T> optional_file(std::string_view flag) const {
        // A path that is given must lead to a readable file; otherwise the command fails instead
        // of falling back to the default.
        const auto path = value(flag);
        if (!path) return T();
        return TRY(read_json<T>(*path));
    }
};

Result<Json> fingerprint(const Request& request) {
    const auto set = TRY(ToySet::read(TRY(request.at(1))));
    return Json{{"set_fp", set.fingerprint()}, {"uids", set.uids()}};
}

Result<Json> diff(const Request& request) {
    const auto before = TRY(ToySet::read(TRY(request.at(1))));
    const auto after = TRY(ToySet::read(TRY(request.at(2))));
    const auto changes = changes_between(before, after);
    return Json{{"ok", true}, {"summary", join(changes, ", ")}, {"changes", changes}};
}

Result<Json> pack(const Request& request) {
    const auto set = TRY(request.value("--set"));
    const auto folder = TRY(request.value("--project-dir"));
    const auto out = TRY(request.value("--out-set"));
    const auto base_manifest = TRY(request.optional_file<Json>("--base-manifest"));
    const auto manifest = TRY(pack_set(set, folder, out, base_manifest));
    return Json{{"manifest", manifest}};
}

std::vector<Json> entries_named(const Json& list, std::string_view key, const std::vector<std::string>& names) {
    std::vector<Json> entries;
    for (const auto& entry : elements(list)) {
        // An entry whose key is missing or is not text equals none of the names and is left out.
        if (std::ranges::count(names, text_of(member(entry, key))) > 0) entries.push_back(entry);
    }
    return entries;
}

Result<Json> machine_check(const Request& request) {
    const auto manifest = TRY(read_json<Json>(TRY(request.value("--manifest"))));
    // These are copies of the manifest's entries, so adding a reason leaves the manifest as it was
    // read.
    auto plugins = entries_named(member(manifest, "plugins"), "name", request.computer.missing_plugins());
    for (auto& plugin : plugins) plugin["reason"] = "not installed";
    const auto packs = entries_named(member(manifest, "factory"), "pack", request.computer.missing_packs());
    return Json{{"factory_missing", packs}, {"plugins_missing", plugins}};
}

Result<Json> merge(const Request& request) {
    const auto base = TRY(request.set("--base"));
    const auto mine = TRY(request.set("--mine"));
    const auto theirs = TRY(request.set("--theirs"));
    const auto their_name = TRY(request.value("--their-name"));
    // Sets of different releases are not merged at all. Like the other outcomes below, this is a
    // regular answer with its own status, not an error.
    if (mine.release() != theirs.release()) {
        return Json{{"status", "version_mismatch"}, {"theirs", theirs.release()}, {"mine", mine.release()}};
    }

    auto merged = merge_tracks(base, mine, theirs, TRY(request.optional_file<Choices>("--choices")));
    // Nothing has been written at this point, so the caller can run the command again with a
    // choices file that settles the conflicts listed here.
    if (!merged.conflicts.empty()) {
        auto conflicts = Json::array();
        for (const auto& track : merged.conflicts) {
            conflicts.push_back({{"id", track}, {"track", track}, {"options", Json::array({"mine", "theirs"})}});
        }
        return Json{{"status", "needs_choice"}, {"conflicts", conflicts}};
    }
    if (merged.set.tracks.empty()) return Json{{"status", "failed_check"}, {"problems", {"no track is left"}}};

    // `--out` is first looked up here, so the answers above come without it, and none of them
    // leaves a file behind.
    TRY(merged.set.write(TRY(request.value("--out"))));
    for (auto& change : merged.changes) change = fmt::format("{} {}", their_name, change);
    return Json{{"status", "merged"}, {"lines", merged.changes}};
}

// Both "losses" and "carry" start from this comparison, so given the same files they agree on what
// differs.
Result<ToyCarry> compare_plugins(const Request& request) {
    const auto base = TRY(request.set("--base"));
    const auto mine = TRY(request.set("--mine"));
    const auto theirs = TRY(request.set("--theirs"));
    const auto stale = TRY(request.optional_file<std::vector<Json>>("--stale"));
    const auto absent = TRY(request.optional_file<std::vector<Json>>("--absent"));

    std::vector<std::string> absent_names;
    absent_names.reserve(absent.size());
    // Each absent plug-in is an object of which only "name" is used, so entries like those in
    // machine-check's "plugins_missing" fit.
    for (const auto& plugin : absent) absent_names.push_back(text_of(member(plugin, "name")).value_or(""));
    return carry_plugins(base, mine, theirs, absent_names, stale);
}

Result<Json> losses(const Request& request) {
    auto found = TRY(compare_plugins(request));
    // This command writes no set, so what "carry" would have saved counts as lost too. Those items
    // come first in the list.
    found.lost.insert(found.lost.begin(), found.carried.begin(), found.carried.end());
    return Json{{"lost", found.lost}};
}

Result<Json> carry(const Request& request) {
    const auto found = TRY(compare_plugins(request));
    TRY(found.set.write(TRY(request.value("--out"))));
    // The "stale" list has the form that `--stale` reads, so it can be passed to a later carry.
    return Json{
        {"carried", found.carried}, {"lost", found.lost}, {"stale", found.stale}, {"tracks", track_entries(found.set)}};
}

Result<Json> frozen(const Request& request) {
    const Path path = TRY(request.value("--set"));
    const auto set = TRY(ToySet::read(path));
    const auto index = parse_integer<std::size_t>(TRY(request.value("--track")));
    // Tracks count from 0: with three tracks, 2 is the last valid index and 3 fails, as does text
    // that is not a number.
    if (!index || *index >= set.tracks.size()) return fail("the set has no such track");

    auto clips = set.tracks[*index].frozen;
    // The set names clip files relative to its own folder, so that folder is put in front before
    // the answer leaves.
    for (auto& clip : clips) clip.file = path.parent_path() / clip.file;
    return Json{{"clips", as_json(clips)}};
}

Result<Json> run(const Request& request) {
    const auto command = TRY(request.at(0));
    // The greeting is answered before admit, so it is neither noted as a call nor made to fail.
    if (command == "version") return Json{{"version", "stand-in"}};

    // Admission comes before the command word is looked up, so an unknown command is noted and
    // counted as well.
    TRY(request.computer.admit(command));
    if (command == "fingerprint") return fingerprint(request);
    if (command == "diff") return diff(request);
    if (command == "pack") return pack(request);
    if (command == "machine-check") return machine_check(request);
    if (command == "merge") return merge(request);
    if (command == "losses") return losses(request);
    if (command == "carry") return carry(request);
    if (command == "frozen") return frozen(request);
    return fail("there is no command {}", command);
}

}  // namespace

Json answer_command(const EngineControl& computer, const std::vector<std::string>& arguments) {
    auto answer = run({computer, arguments});
    if (!answer) return {{"status", "error"}, {"message", answer.error()}};
    return *std::move(answer);
}

}  // namespace vendarilo::standin
