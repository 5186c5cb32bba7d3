/*
 * Builds the arguments, environment and settings text for a mount, and finds out from the
 * program's log why it ended or what it could not do. The log functions only search the text they
 * are given and keep no state between calls. Phrases such as "403 forbidden" are sought in a
 * lower-case copy, but refusal_in gets the log as it came, because it looks for "ERROR : " in
 * capitals.
 */
#include "drive/rclone/rclone.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "drive/rclone/refusal.hpp"

namespace vendarilo::drive::rclone {
namespace {

constexpr std::string_view remote_name = cache_drive_name;

bool contains_any(std::string_view text, std::initializer_list<std::string_view> pieces) {
    return std::ranges::any_of(pieces, [&](std::string_view piece) { return contains(text, piece); });
}

/// A listing that was refused with the bare status number.
bool is_refused_listing(std::string_view line) {
    if (!contains(line, "propfind")) return false;
    constexpr std::string_view status = ": 401";
    // The search goes on past longer numbers. In "propfind: 4015: 401" a 5 follows the first
    // match, so it is skipped; nothing follows the second, so the line counts.
    for (auto at = line.find(status); at != std::string_view::npos; at = line.find(status, at + 1)) {
        const auto rest = line.substr(at + status.size());
        if (rest.empty() || !is_ascii_alphanumeric(rest.front())) return true;
    }
    return false;
}

/// Whatever words the server gave with it.
bool mentions_status(std::string_view output, int status) {
    return std::ranges::any_of(split(output, '\n'), [&](std::string_view line) {
        const auto refusal = refusal_in(line);
        return refusal && refusal->status == status;
    });
}

}  // namespace

MountPlan mount_plan(const MountRequest& request) {
    MountPlan plan;
    plan.args = {request.form == LocationForm::Folder ? "nfsmount" : "mount", fmt::format("{}:", remote_name),
                 normalize_location(request.form, request.location)};

    // Name and value are separate arguments, so a cache folder with spaces in its path needs no
    // quotes.
    const auto add_option = [&](std::string name, std::string value) {
        plan.args.push_back(std::move(name));
        plan.args.push_back(std::move(value));
    };
    add_option("--vfs-cache-mode", "full");
    add_option("--vfs-cache-max-size", "5G");
    add_option("--cache-dir", path_text(request.cache_dir));
    add_option("--dir-cache-time", "60s");
    add_option("--vfs-write-back", "1s");
    add_option("--volname", "Vendarilo");
    plan.args.emplace_back("--rc");
    add_option("--rc-addr", fmt::format("127.0.0.1:{}", request.rc.port));
    add_option("--config", "/dev/stdin");

    // The program takes these variables in place of --rc-user and --rc-pass. They must match what
    // Rc::call sends.
    plan.env = {{"RCLONE_RC_USER", Rc::user}, {"RCLONE_RC_PASS", request.rc.password}};
    // The section name has to be the one that stands before the colon in the arguments, or the
    // program would not find the drive. A trailing slash is cut from the origin, so that the
    // address does not get two in a row.
    plan.remote = fmt::format(
        "[{}]\ntype = webdav\nurl = {}/drive/dav/files/me\nvendor = nextcloud\nnextcloud_chunk_size = 4Mi\n"
        "user = {}\npass = {}\n",
        remote_name, without_trailing(request.drive_origin, '/'), request.user, request.obscured_token);
    return plan;
}

// A refused sign-in is looked for first, so a log with both a 401 and a timeout gives
// Unauthorized.
ExitKind classify_exit(std::string_view output) {
    const auto text = ascii_lower(output);
    if (contains_any(text, {"401 unauthorized", "unauthorized: 401", "status 401", "status: 401", "status code 401",
                            "http error 401", "http error: unauthorized"}) ||
        std::ranges::any_of(split(text, '\n'), is_refused_listing) || mentions_status(output, 401)) {
        return ExitKind::Unauthorized;
    }
    if (contains_any(text, {"no such host", "connection refused", "connection reset", "i/o timeout", "timeout",
                            "network is unreachable", "dial tcp", "no route to host"})) {
        return ExitKind::Network;
    }
    return ExitKind::Other;
}

bool mentions_blocked(std::string_view output) {
    return contains(ascii_lower(output), "403 forbidden") || mentions_status(output, 403);
}

std::vector<std::string> cache_failures(std::string_view output) {
    constexpr std::string_view error = " ERROR : ";
    constexpr std::string_view cache = ": vfs cache: ";
    std::vector<std::string> paths;
    for (const auto line : split(output, '\n')) {
        const auto start = line.find(error);
        // In "x ERROR : a/b.txt: vfs cache: failed" start is 1 and end is 17. The marker takes 9
        // characters, which leaves 7 for the path "a/b.txt". A line without the first marker gets
        // npos here and is skipped below.
        const auto end = start == std::string_view::npos ? start : line.find(cache, start + error.size());
        if (end == std::string_view::npos) continue;
        std::string path(line.substr(start + error.size(), end - start - error.size()));
        if (!path.empty() && std::ranges::find(paths, path) == paths.end()) paths.push_back(std::move(path));
    }
    return paths;
}

// The two phrases may stand on different lines, since the whole output is searched at once.
bool mentions_winfsp_missing(std::string_view output) {
    const auto text = ascii_lower(output);
    return contains(text, "winfsp") && contains_any(text, {"cannot find", "not found", "not installed"});
}

}  // namespace vendarilo::drive::rclone
