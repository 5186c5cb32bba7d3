/*
 * Turns each command into an argument list, has the supervisor run it and reads the JSON answer
 * into a typed record. Typed calls pass through `ask`, which makes an "error" status a failure,
 * and nearly all of them through `ask_for`, which also checks the answer's shape; the raw calls
 * skip both. Calls that write a set flush it before they return, so a caller that sees success may
 * name the file in its own records.
 */
#include "collab/engine/client.hpp"

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "base/json_record.hpp"
#include "collab/engine/lists.hpp"
#include "collab/engine/supervisor.hpp"

namespace vendarilo::collab::engine {
namespace {

// Only the status "error" is a failure here. Others, such as a merge's "needs_choice", are answers
// for the caller to sort out.
Result<JsonDocument> ask(Client& client, const Arguments& arguments) {
    auto answer = TRY(client.run_document(arguments));
    const auto& root = answer.root();
    if (member(root, "status") != "error") return answer;
    return fail("The set engine could not do this: {}", text_of(member(root, "message")).value_or("unknown problem"));
}

template <class Record>
Result<Record> ask_for(Client& client, const Arguments& arguments) {
    // The reader gets the whole document and not just its root, so that it can still tell a key
    // given twice.
    auto record = from_json<Record>(TRY(ask(client, arguments)));
    if (!record) return fail("The set engine's answer has an unexpected shape ({}).", record.error());
    return record;
}

// Without a path neither the flag nor a value is added, so a flag never takes the next argument
// for its value.
void add_path(Arguments& arguments, std::string flag, const std::optional<Path>& path) {
    if (!path) return;
    arguments.push_back(std::move(flag));
    arguments.push_back(path_text(*path));
}

// `out` stays empty for a command that writes no set, as with "losses".
Arguments three_way(std::string command, const Sides& sides, const std::optional<Path>& out = {}) {
    Arguments arguments{std::move(command)};
    add_path(arguments, "--base", sides.base);
    add_path(arguments, "--mine", sides.mine);
    add_path(arguments, "--theirs", sides.theirs);
    add_path(arguments, "--out", out);
    return arguments;
}

/// The engine need not flush what it writes before it answers, so its outputs are made to last here, before anyone
/// can name them in a record. A packed set's files that it left where they were are flushed as well: telling them from
/// those it wrote would take a guess.
Result<> make_outputs_last(const Path& out, const Path& project_folder, const Manifest& manifest) {
    std::vector<Path> outputs{out};
    for (const auto& file : manifest.files) {
        // The manifest's paths may lead out of the project, so they are resolved as text first. In
        // the folder /p, "a/../../x" becomes /x, which is "../x" relative to /p and is skipped. An
        // empty relative path means that the two have no common root.
        const auto place = (project_folder / file.path).lexically_normal();
        const auto relative = place.lexically_relative(project_folder);
        if (!relative.empty() && *relative.begin() != ".." && is_file(place)) outputs.push_back(place);
    }
    return make_all_lasting(outputs, project_folder);
}

// The arguments carry only the paths, so `lists` has to outlive the engine's run.
Arguments with_lists(Arguments arguments, const Lists& lists) {
    add_path(arguments, "--absent", lists.absent());
    add_path(arguments, "--stale", lists.stale());
    return arguments;
}

}  // namespace

Client::Client(App& app) : supervisor_(std::make_unique<Supervisor>(app)) {}

// Defined here, where `Supervisor` is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
Client::~Client() = default;

Result<Fingerprint> Client::fingerprint(const Path& set) {
    return ask_for<Fingerprint>(*this, {"fingerprint", path_text(set)});
}

Result<MachineCheck> Client::machine_check(const Path& manifest) {
    return ask_for<MachineCheck>(*this, {"machine-check", "--manifest", path_text(manifest)});
}

Result<Diff> Client::diff(const Path& before, const Path& after) {
    // The answer is kept whole as the version's changes, so this uses `ask` and picks out the
    // summary by hand. A missing summary becomes an empty one.
    auto answer = TRY(ask(*this, {"diff", path_text(before), path_text(after)})).take_root();
    if (answer.is_object()) answer.erase("ok");
    auto summary = text_of(member(answer, "summary")).value_or("");
    return Diff{std::move(summary), std::move(answer)};
}

Result<Pack> Client::pack(const Path& set, const Path& project_folder, const Path& out,
                          const std::optional<Path>& base_manifest) {
    Arguments arguments{"pack"};
    add_path(arguments, "--set", set);
    add_path(arguments, "--project-dir", project_folder);
    add_path(arguments, "--out-set", out);
    add_path(arguments, "--base-manifest", base_manifest);
    auto packed = TRY(ask_for<Pack>(*this, arguments));
    // This has to follow the answer, since only the returned manifest tells which files the set
    // uses.
    TRY(make_outputs_last(out, project_folder, packed.manifest));
    return packed;
}

Result<Merge> Client::merge(const Sides& sides, const Path& out, const std::string& their_name,
                            const std::optional<Path>& choices) {
    auto arguments = three_way("merge", sides, out);
    arguments.insert(arguments.end(), {"--their-name", their_name});
    add_path(arguments, "--choices", choices);
    auto merged = TRY(ask_for<Merge>(*this, arguments));
    // Only a "merged" outcome has written a set, so after the others there may be no file to
    // flush.
    if (is_file(out)) TRY(make_lasting(out, out.parent_path()));
    return merged;
}

Result<Losses> Client::losses(const Sides& sides, const Path& list_folder, const std::vector<PluginMissing>& absent,
                              const std::vector<Json>& stale) {
    // Held in a local so that the list files exist while the engine runs and go on every way out,
    // failures included.
    const auto lists = TRY(Lists::write(list_folder, absent, stale));
    return ask_for<Losses>(*this, with_lists(three_way("losses", sides), lists));
}

Result<Carried> Client::carry(const Sides& sides, const Path& out, const Path& list_folder,
                              const std::vector<PluginMissing>& absent, const std::vector<Json>& stale) {
    const auto lists = TRY(Lists::write(list_folder, absent, stale));
    auto carried = TRY(ask_for<Carried>(*this, with_lists(three_way("carry", sides, out), lists)));
    if (is_file(out)) TRY(make_lasting(out, out.parent_path()));
    return carried;
}

Result<Frozen> Client::frozen(const Path& set, std::uint64_t track) {
    return ask_for<Frozen>(*this, {"frozen", "--set", path_text(set), "--track", std::to_string(track)});
}

Result<Json> Client::run_raw(const std::vector<std::string>& arguments) {
    // Taking the root gives up what only the document knows, such as repeated keys.
    return TRY(run_document(arguments)).take_root();
}

Result<JsonDocument> Client::run_document(const std::vector<std::string>& arguments) {
    return supervisor_->run(arguments);
}

void Client::shutdown() { supervisor_->shutdown(); }

}  // namespace vendarilo::collab::engine
