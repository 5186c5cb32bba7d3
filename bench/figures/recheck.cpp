#include "base/digest.hpp"
#include "bench/figure.hpp"
#include "collab/flows/fetch.hpp"
#include "tests/support/computer.hpp"

int main() {
    using namespace vendarilo;
    using namespace bench;
    return report("recheck", 5, [] {
        test::Computer computer;
        const auto folder = computer.home / "Music/Vendarilo/Projects/Album";

        // The links lead nowhere, so that a file which is not recognised fails the run.
        std::vector<collab::api::DownloadFile> listed;
        for (int number = 0; number < 2000; ++number) {
            const auto path = fmt::format("Samples/Recorded/Take {}.wav", number);
            const auto content = fmt::format("{:65536}", number);
            test::put_file(folder / path, content);
            listed.push_back({.path = path, .sha256 = hex(sha256(content)), .size = content.size()});
        }
        const auto recheck = [&] {
            test::must(collab::flows::fetch_files(computer.app, "album", folder, listed, computer.home / "aside"));
        };
        computer.clock.stop();  // Or the waits between the tries of such a download would never end.
        recheck();

        return time_ratio(
            {.ours = recheck,
             .theirs = [&] { run_tool({"find", folder / "Samples", "-type", "f", "-printf", "%s %T@ %p\n"}); },
             .rounds = 21});
    });
}
