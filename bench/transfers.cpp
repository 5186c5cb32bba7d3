/*
 * Sets up a signed-in computer, a service process and random files, then moves those files by our
 * own transfer code or by a plainer program, so that the two can be timed against each other. The
 * digest taken of each file at construction names it in its link and goes along with its download.
 * Links also hold the current project, so after `start_new_project` an upload has to come before
 * any download.
 */
#include "bench/transfers.hpp"

#include "base/atomic_file.hpp"
#include "base/digest.hpp"
#include "base/files.hpp"
#include "base/line_reader.hpp"
#include "bench/figure.hpp"
#include "collab/transfer/local_files.hpp"
#include "tests/support/build_folders.hpp"

namespace vendarilo::bench {
namespace {

using test::must;
namespace api = collab::api;
namespace transfer = collab::transfer;

collab::Api sign_in_to(Child& service, test::Computer& computer) {
    // The first line the service prints becomes its origin, so this also waits until the service
    // has printed it.
    computer.app.config.service_origin = must(must(LineReader(service.output(), 100).next()));
    computer.sign_in();
    return must(collab::Api::from_sign_in(computer.app));
}

}  // namespace

void write_random_file(const Path& path, std::size_t size) {
    const auto file = must(File::create(path));
    // A size of 2.5 MiB is written as 1, 1 and 0.5 MiB; a size of zero leaves an empty file.
    for (std::size_t written = 0; written < size; written += MiB) {
        must(file.write_all(must(random_bytes(std::min(MiB, size - written)))));
    }
}

// Members are initialised in the order the class declares them, so `computer_` and `service_` have
// to stay above `api_`, whose initialiser uses both.
Transfers::Transfers(std::size_t count, std::size_t size)
    : service_(must(
          Child::spawn({.program = test::program_folder() / "vendarilo-standin-service", .output = Stream::Pipe}))),
      api_(sign_in_to(*service_, computer_)) {
    for (std::size_t index = 0; index < count; ++index) {
        const auto path = computer_.home / std::to_string(index);
        write_random_file(path, size);
        uploads_.push_back({path, must(transfer::sha256_file(path)).sha256, size});
    }
    start_new_project();
}

void Transfers::start_new_project() {
    if (!project_.empty()) must(api_.delete_at(api::project_path(project_)));
    project_ = must(api_.post<api::Created>("/api/collab/projects", {{"name", "Measured"}})).id;
}

void Transfers::upload() { must(transfer::upload_missing(api_, project_, uploads_)); }

void Transfers::upload_with_curl() {
    std::string transfers;
    for (const auto& file : uploads_) {
        transfers += fmt::format("url = \"{}\"\nupload-file = \"{}\"\n", link_to(file), file.path.native());
    }
    // The empty Expect header keeps curl from asking for a go-ahead and waiting for it before it
    // sends a body.
    run_curl({"--header", "Expect:"}, transfers);
}

std::vector<transfer::Fetch> Transfers::fetches() const {
    std::vector<transfer::Fetch> all;
    for (const auto& file : uploads_)
        all.push_back({link_to(file), downloads_ / file.path.filename(), file.sha256, file.size});
    return all;
}

void Transfers::download() { must(transfer::download_all(computer_.app, fetches(), transfer::parallel_downloads)); }

void Transfers::download_least() {
    std::string list;
    for (const auto& fetch : fetches())
        list += fmt::format("{}\t{}\t{}\n", fetch.url, fetch.dest.native(), fetch.sha256);
    const auto list_file = computer_.home / "downloads.list";
    test::put_file(list_file, list);
    run_built("bench-least-download", {std::to_string(transfer::parallel_downloads), list_file});
}

void Transfers::clear_downloads() {
    must(remove_tree(downloads_));
    must(ensure_folder(downloads_));
    // Flushes what earlier rounds wrote, which could otherwise still be going to the disk during
    // the next one.
    run_tool({"sync", "--file-system", downloads_});
}

std::string Transfers::link_to(const transfer::Upload& file) const {
    return fmt::format("{}/storage/{}/{}", computer_.app.config.service_origin, project_, file.sha256);
}

void Transfers::run_curl(std::vector<std::string> options, const std::string& transfers) {
    const auto list = computer_.home / "curl.config";
    test::put_file(list, transfers);
    // Without --fail-early, curl's exit status would be that of the last transfer alone, and an
    // earlier failure could pass unnoticed.
    options.insert(options.begin(),
                   {"curl", "--no-progress-meter", "--fail", "--fail-early", "--noproxy", "*", "--config", list});
    run_tool(options);
}

Measured download_ratio(std::size_t count, std::size_t size) {
    Transfers transfers(count, size);
    transfers.upload();
    return time_ratio({.ours = [&] { transfers.download(); },
                       .theirs = [&] { transfers.download_least(); },
                       .prepare = [&] { transfers.clear_downloads(); }});
}

}  // namespace vendarilo::bench
