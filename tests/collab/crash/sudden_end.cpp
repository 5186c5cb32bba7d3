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

#include "base/guarded.hpp"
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

using Inode = std::pair<dev_t, ino_t>;

struct Content {
    off_t size = 0;
    timespec modified{};

    bool operator==(const Content& other) const {
        return size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

Content content_of(const struct stat& status) { return {status.st_size, status.st_mtim}; }

/// What the child watches. Only the child arms it: the parent's threads never touch its lock, so none can hold it
/// across the fork.
struct Watch {
    std::string folder;
    int nth = 0;
    std::shared_ptr<Count> count;
    int report = -1;
    std::map<Inode, Content> flushed;
};

std::atomic<bool> armed = false;

Guarded<Watch>& present_watch() {
    static Guarded<Watch> watch;
    return watch;
}

/// What is on disk when the child begins counts as flushed: the power is cut only during the child's work.
std::map<Inode, Content> settled_below(const Path& folder) {
    std::map<Inode, Content> settled;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator item(folder, error), end; !error && item != end;
         item.increment(error)) {
        struct stat status{};
        if (::lstat(item->path().c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            settled[{status.st_dev, status.st_ino}] = content_of(status);
        }
    }
    return settled;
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

/// The lines of the child's report: "K what", "U device inode path" for a rename of data that was not flushed, and
/// "F device inode" for a flush.
struct Report {
    std::string struck;
    std::map<Inode, std::string> unflushed;
};

Report read_report(int from, pid_t child) {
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
    Report report;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(2));
        Inode inode;
        if (line.starts_with("K ")) report.struck = line.substr(2);
        if (line.starts_with("U ") && words >> inode.first >> inode.second) {
            words.get();
            std::getline(words, report.unflushed[inode]);
        }
        if (line.starts_with("F ") && words >> inode.first >> inode.second) report.unflushed.erase(inode);
    }
    return report;
}

/// The disk kept the names, and the content only of what was flushed.
void lose_unflushed_data(const Report& report) {
    for (const auto& [inode, path] : report.unflushed) {
        struct stat status{};
        if (::stat(path.c_str(), &status) == 0 && Inode{status.st_dev, status.st_ino} == inode) {
            std::ignore = ::truncate(path.c_str(), 0);
        }
    }
}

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

    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) abandon("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        present_watch().exchange({.folder = folder.native(),
                                  .nth = nth,
                                  .count = count,
                                  .report = ends[1],
                                  .flushed = settled_below(folder)});
        armed = true;
        try {
            work();
        } catch (...) {  // NOLINT(bugprone-empty-catch): the parent judges by what is on disk
        }
        ::_exit(0);
    }
    *child = pid;
    ::close(ends[1]);
    const auto report = read_report(ends[0], pid);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    service.clear_faults();

    if (!WIFSIGNALED(status)) return "";
    if (ending == Ending::PowerCut) lose_unflushed_data(report);
    if (!*at_request) return report.struck;
    const auto requests = service.requests();
    return requests.empty() ? "a request" : "at " + requests.back().method + " " + requests.back().path;
}

// The linker sends this program's calls of the two functions here, and dictates the names.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" {
int __real_rename(const char* from, const char* to);
int __real_fsync(int descriptor);

int __wrap_rename(const char* from, const char* to) {
    if (!armed) return __real_rename(from, to);
    const auto watch = present_watch().lock();
    const std::string_view target(to);
    if (!target.starts_with(watch->folder)) return __real_rename(from, to);

    const auto name = target.substr(watch->folder.size());
    moment(*watch, fmt::format("before renaming to {}", name));
    struct stat renamed{};
    const bool regular = ::stat(from, &renamed) == 0 && S_ISREG(renamed.st_mode);
    const int status = __real_rename(from, to);
    if (status == 0 && regular) {
        const auto flushed = watch->flushed.find({renamed.st_dev, renamed.st_ino});
        if (flushed == watch->flushed.end() || !(flushed->second == content_of(renamed))) {
            report(*watch, fmt::format("U {} {} {}\n", renamed.st_dev, renamed.st_ino, target));
        }
    }
    moment(*watch, fmt::format("after renaming to {}", name));
    return status;
}

int __wrap_fsync(int descriptor) {
    const int status = __real_fsync(descriptor);
    struct stat flushed{};
    if (!armed || status != 0 || ::fstat(descriptor, &flushed) != 0 || !S_ISREG(flushed.st_mode)) return status;
    const auto watch = present_watch().lock();
    watch->flushed[{flushed.st_dev, flushed.st_ino}] = content_of(flushed);
    report(*watch, fmt::format("F {} {}\n", flushed.st_dev, flushed.st_ino));
    return status;
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)

}  // namespace vendarilo::test
