#include "tests/collab/crash/sudden_end.hpp"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "base/guarded.hpp"
#include "tests/collab/crash/lasting_disk.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {
namespace {

using namespace std::chrono_literals;

/// A child that is still at work after this has hung.
constexpr int hang_ms = 120'000;

/// The moments are counted on both sides of the fork, in memory that both share.
class Count {
public:
    Count()
        : shared_(static_cast<std::atomic<int>*>(
              ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))) {
        if (shared_ == MAP_FAILED) abandon("no shared memory");
        new (shared_) std::atomic<int>(0);
    }
    Count(const Count&) = delete;
    Count& operator=(const Count&) = delete;
    ~Count() { ::munmap(shared_, sizeof(std::atomic<int>)); }

    /// True for the `nth` call on either side.
    bool next_is(int nth) const { return shared_->fetch_add(1) + 1 == nth; }

private:
    std::atomic<int>* shared_;
};

/// What the child watches. Only the child arms it: the parent's threads never touch its lock, so none can hold it
/// across the fork.
struct Watch {
    std::string folder;
    int nth = 0;
    std::shared_ptr<Count> count;
    int report = -1;
    std::string spares;
};

std::atomic<bool> armed = false;

Guarded<Watch>& present_watch() {
    static Guarded<Watch> watch;
    return watch;
}

/// Where the application keeps its work on a computer: the projects, and its own records.
std::vector<Path> disks_of(const Path& home) { return {home / "Music", home / "Library"}; }

std::string words_of(const Inode& inode) {
    return fmt::format("{} {} {} {}", inode.device, inode.number, inode.born_s, inode.born_ns);
}

std::istream& operator>>(std::istream& words, Inode& inode) {
    return words >> inode.device >> inode.number >> inode.born_s >> inode.born_ns;
}

/// One line to the parent; short enough for the pipe to take it whole.
void report(const Watch& watch, const std::string& line) {
    std::ignore = ::write(watch.report, line.data(), line.size());
}

void moment(const Watch& watch, std::string_view what) {
    if (!watch.count->next_is(watch.nth)) return;
    report(watch, fmt::format("K {}\n", what));
    ::kill(::getpid(), SIGKILL);
}

/// The lines of the child's report: "K what" for the moment it was ended; "F inode size seconds nanoseconds" for a
/// flushed file; and for a flushed folder "L inode", then "E inode kind name" for each of its items, then "Z".
std::string read_report(int from, pid_t child, LastingDisk& disk) {
    std::string text;
    std::array<char, 4096> buffer{};
    while (true) {
        pollfd waiting{.fd = from, .events = POLLIN, .revents = 0};
        if (::poll(&waiting, 1, hang_ms) == 0) {
            ::kill(child, SIGKILL);
            ADD_FAILURE() << "the child hung";
        }
        const auto count = ::read(from, buffer.data(), buffer.size());
        if (count <= 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(count));
    }
    std::string struck;
    Inode folder;
    Listing listing;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(std::min<std::size_t>(2, line.size())));
        if (line.starts_with("K ")) struck = line.substr(2);
        if (line.starts_with("F ")) {
            Inode inode;
            Content content;
            if (words >> inode >> content.size >> content.modified_s >> content.modified_ns) {
                disk.flushed_file(inode, content);
            }
        }
        if (line.starts_with("L ") && words >> folder) listing.clear();
        if (line.starts_with("E ")) {
            Entry entry;
            char kind = 0;
            std::string name;
            if (words >> entry.inode >> kind && words.get() == ' ' && std::getline(words, name)) {
                entry.kind = static_cast<Kind>(kind);
                listing[name] = entry;
            }
        }
        if (line == "Z") disk.flushed_folder(folder, std::move(listing));
    }
    return struck;
}

/// Links a file that is about to lose its name among the spares, since that name may outlast the change.
void spare(const Watch& watch, const char* path) {
    const auto item = item_at(AT_FDCWD, path);
    if (!item || item->kind == Kind::Folder) return;
    const auto name = fmt::format("{}/{}", watch.spares, words_of(item->inode));
    std::ignore = ::linkat(AT_FDCWD, path, AT_FDCWD, name.c_str(), 0);
}

void report_flush(const Watch& watch, const Item& flushed, const Listing& listing) {
    if (flushed.kind == Kind::File) {
        report(watch, fmt::format("F {} {} {} {}\n", words_of(flushed.inode), flushed.content.size,
                                  flushed.content.modified_s, flushed.content.modified_ns));
    }
    if (flushed.kind != Kind::Folder) return;
    report(watch, fmt::format("L {}\n", words_of(flushed.inode)));
    for (const auto& [name, entry] : listing) {
        report(watch, fmt::format("E {} {} {}\n", words_of(entry.inode), static_cast<char>(entry.kind), name));
    }
    report(watch, "Z\n");
}

bool is_below(const Watch& watch, const char* path) { return std::string_view(path).starts_with(watch.folder); }

}  // namespace

std::string end_suddenly(standin::Service& service, const Path& folder, int nth, Ending ending,
                         const std::function<void()>& work) {
    const auto count = std::make_shared<Count>();
    const auto child = std::make_shared<std::atomic<pid_t>>(0);
    const auto at_request = std::make_shared<std::atomic<bool>>(false);
    service.clear_requests();
    service.inject(standin::Fault::meanwhile([=] {
                       if (!count->next_is(nth)) return;
                       while (*child == 0) std::this_thread::yield();
                       *at_request = true;
                       ::kill(*child, SIGKILL);
                   }),
                   {.times = standin::always});

    const auto disks = disks_of(folder);
    for (const auto& disk : disks) must(ensure_folder(disk));
    const auto spares = folder / ".spares";
    must(ensure_folder(spares));
    // What is on disk when the child begins counts as flushed: the power is cut only during the child's work.
    LastingDisk lasting(disks);

    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) abandon("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        present_watch().exchange(
            {.folder = folder.native(), .nth = nth, .count = count, .report = ends[1], .spares = spares.native()});
        armed = true;
        try {
            work();
        } catch (...) {  // NOLINT(bugprone-empty-catch): the parent judges by what is on disk
        }
        ::_exit(0);
    }
    *child = pid;
    ::close(ends[1]);
    const auto struck = read_report(ends[0], pid, lasting);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    service.clear_faults();

    const bool ended = WIFSIGNALED(status);
    if (ended && ending == Ending::PowerCut) lasting.cut_power(spares);
    must(remove_tree(spares));
    if (!ended) return "";
    if (!*at_request) return struck;
    const auto requests = service.requests();
    return requests.empty() ? "a request" : "at " + requests.back().method + " " + requests.back().path;
}

// The linker sends this program's calls of these functions here, and dictates the names.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" {
int __real_rename(const char* from, const char* to);
int __real_renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned int flags);
int __real_unlink(const char* path);
int __real_fsync(int descriptor);

int __wrap_rename(const char* from, const char* to) {
    if (!armed) return __real_rename(from, to);
    const auto watch = present_watch().lock();
    if (!is_below(*watch, to)) return __real_rename(from, to);

    const auto name = std::string_view(to).substr(watch->folder.size());
    moment(*watch, fmt::format("before renaming to {}", name));
    spare(*watch, to);
    const int status = __real_rename(from, to);
    moment(*watch, fmt::format("after renaming to {}", name));
    return status;
}

/// An exchange of two names leaves each file with a name, so neither needs a spare; until the folder is flushed, the
/// disk may still hold either name with its file from before.
int __wrap_renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned int flags) {
    if (!armed) return __real_renameat2(from_folder, from, to_folder, to, flags);
    const auto watch = present_watch().lock();
    if (!is_below(*watch, to)) return __real_renameat2(from_folder, from, to_folder, to, flags);

    const bool exchange = (flags & RENAME_EXCHANGE) != 0;
    const auto name = std::string_view(to).substr(watch->folder.size());
    const auto* const verb = exchange ? "exchanging with" : "renaming to";
    moment(*watch, fmt::format("before {} {}", verb, name));
    if (!exchange) spare(*watch, to);
    const int status = __real_renameat2(from_folder, from, to_folder, to, flags);
    moment(*watch, fmt::format("after {} {}", verb, name));
    return status;
}

int __wrap_unlink(const char* path) {
    if (!armed) return __real_unlink(path);
    const auto watch = present_watch().lock();
    if (is_below(*watch, path)) spare(*watch, path);
    return __real_unlink(path);
}

int __wrap_fsync(int descriptor) {
    if (!armed) return __real_fsync(descriptor);
    const auto watch = present_watch().lock();
    // Only what a folder held before the flush began is sure to be in it.
    const auto before = item_at(descriptor, "");
    const auto listing = before && before->kind == Kind::Folder ? listing_of(descriptor) : Listing{};
    const int status = __real_fsync(descriptor);
    const auto flushed = item_at(descriptor, "");
    if (status == 0 && flushed) report_flush(*watch, *flushed, listing);
    return status;
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)

}  // namespace vendarilo::test
