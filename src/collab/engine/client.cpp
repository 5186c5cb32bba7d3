#include "collab/engine/client.hpp"

#include "base/json_record.hpp"
#include "collab/engine/lists.hpp"
#include "collab/engine/supervisor.hpp"

namespace vendarilo::collab::engine {
namespace {

Result<JsonDocument> ask(Client& client, const Arguments& arguments) {
    auto answer = TRY(client.run_document(arguments));
    const auto& root = answer.root();
    if (member(root, "status") != "error") return answer;
    return fail("The set engine could not do this: {}", text_of(member(root, "message")).value_or("unknown problem"));
}

template <class Record>
Result<Record> ask_for(Client& client, const Arguments& arguments) {
    auto record = from_json<Record>(TRY(ask(client, arguments)));
    if (!record) return fail("The set engine's answer has an unexpected shape ({}).", record.error());
    return record;
}

void add_path(Arguments& arguments, std::string flag, const std::optional<Path>& path) {
    if (!path) return;
    arguments.push_back(std::move(flag));
    arguments.push_back(path_text(*path));
}

Arguments three_way(std::string command, const Sides& sides, const std::optional<Path>& out = {}) {
    Arguments arguments{std::move(command)};
    add_path(arguments, "--base", sides.base);
    add_path(arguments, "--mine", sides.mine);
    add_path(arguments, "--theirs", sides.theirs);
    add_path(arguments, "--out", out);
    return arguments;
}

Arguments with_lists(Arguments arguments, const Lists& lists) {
    add_path(arguments, "--absent", lists.absent());
    add_path(arguments, "--stale", lists.stale());
    return arguments;
}

}  // namespace

Client::Client(App& app) : supervisor_(std::make_unique<Supervisor>(app)) {}

Client::~Client() = default;

Result<Fingerprint> Client::fingerprint(const Path& set) {
    return ask_for<Fingerprint>(*this, {"fingerprint", path_text(set)});
}

Result<MachineCheck> Client::machine_check(const Path& manifest) {
    return ask_for<MachineCheck>(*this, {"machine-check", "--manifest", path_text(manifest)});
}

Result<Diff> Client::diff(const Path& before, const Path& after) {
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
    return ask_for<Pack>(*this, arguments);
}

Result<Merge> Client::merge(const Sides& sides, const Path& out, const std::string& their_name,
                            const std::optional<Path>& choices) {
    auto arguments = three_way("merge", sides, out);
    arguments.insert(arguments.end(), {"--their-name", their_name});
    add_path(arguments, "--choices", choices);
    return ask_for<Merge>(*this, arguments);
}

Result<Losses> Client::losses(const Sides& sides, const Path& list_folder, const std::vector<PluginMissing>& absent,
                              const std::vector<Json>& stale) {
    const auto lists = TRY(Lists::write(list_folder, absent, stale));
    return ask_for<Losses>(*this, with_lists(three_way("losses", sides), lists));
}

Result<Carried> Client::carry(const Sides& sides, const Path& out, const Path& list_folder,
                              const std::vector<PluginMissing>& absent, const std::vector<Json>& stale) {
    const auto lists = TRY(Lists::write(list_folder, absent, stale));
    return ask_for<Carried>(*this, with_lists(three_way("carry", sides, out), lists));
}

Result<Frozen> Client::frozen(const Path& set, std::uint64_t track) {
    return ask_for<Frozen>(*this, {"frozen", "--set", path_text(set), "--track", std::to_string(track)});
}

Result<Json> Client::run_raw(const std::vector<std::string>& arguments) {
    return TRY(run_document(arguments)).take_root();
}

Result<JsonDocument> Client::run_document(const std::vector<std::string>& arguments) {
    return supervisor_->run(arguments);
}

void Client::shutdown() { supervisor_->shutdown(); }

}  // namespace vendarilo::collab::engine
