/*
 * Puts one set of functions over system calls and facts that macOS and Linux offer in different
 * ways, with one of two branches compiled in. Calls that act on files, pipes or paths report
 * failure as an IoResult, while queries such as has_output_in_flight and hardware_model fall back
 * to false or an empty answer, so their callers cannot tell a failure from nothing found.
 */
#include "base/posix.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "base/real_path.hpp"

#if defined(__APPLE__) || defined(VENDARILO_AS_ON_A_MAC)
#include <crt_externs.h>
#include <libproc.h>
#include <mach-o/dyld.h>
#include <sys/socket.h>
#include <sys/sysctl.h>
#else
#include <link.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>

#include "base/files.hpp"
#endif

namespace vendarilo {
namespace {

WallTime wall_time(const timespec& time) {
    // The nanoseconds go in as a bare count, so Duration has to tick in nanoseconds: 1 s and
    // 500000000 ns make 1.5 s.
    return WallTime(std::chrono::seconds(time.tv_sec) + Duration(time.tv_nsec));
}

}  // namespace

IoResult<const char*> c_string(const std::string& text) {
    if (text.find('\0') != std::string::npos) return io_failure(EINVAL);
    // The pointer leads into `text`, so it holds only while that string lives unchanged.
    return text.c_str();
}

#if defined(__APPLE__) || defined(VENDARILO_AS_ON_A_MAC)

WallTime modified_time(const struct stat& status) { return wall_time(status.st_mtimespec); }

IoResult<> full_sync(int descriptor) {
    // Network and FAT volumes refuse the full sync; the plain one is the best they offer.
    if (::fcntl(descriptor, F_FULLFSYNC) != 0 && ::fsync(descriptor) != 0) return io_failure();
    return {};
}

IoResult<> plain_sync(int descriptor) {
    if (::fsync(descriptor) != 0) return io_failure();
    return {};
}

IoResult<Pipe> make_pipe() {
    std::array<int, 2> ends{};
    if (::pipe(ends.data()) != 0) return io_failure();
    for (const int end : ends) ::fcntl(end, F_SETFD, FD_CLOEXEC);
    return Pipe{File(ends[0]), File(ends[1])};
}

// With this flag the child gets only the descriptors that the file actions set up, so nothing is
// added here, and even the standard three need an action of their own.
short inherit_standard_streams_only(posix_spawn_file_actions_t& /*actions*/) { return POSIX_SPAWN_CLOEXEC_DEFAULT; }

bool has_output_in_flight(int socket) {
    int unsent = 0;
    socklen_t size = sizeof unsent;
    // On a pipe getsockopt fails, which gives false.
    return ::getsockopt(socket, SOL_SOCKET, SO_NWRITE, &unsent, &size) == 0 && unsent > 0;
}

std::vector<pid_t> child_processes() {
    std::array<pid_t, 1024> children{};
    const int count = ::proc_listchildpids(::getpid(), children.data(), sizeof children);
    return {children.begin(), children.begin() + std::max(count, 0)};
}

IoResult<> exchange_paths(const Path& a, const Path& b) {
    if (::renamex_np(a.c_str(), b.c_str(), RENAME_SWAP) != 0) return io_failure();
    return {};
}

std::vector<LoadedImage> loaded_images() {
    std::vector<LoadedImage> images;
    // The name is null once the index passes the last image, which ends the loop.
    for (std::uint32_t index = 0; const char* const name = _dyld_get_image_name(index); ++index) {
        images.push_back({name, reinterpret_cast<std::uintptr_t>(_dyld_get_image_header(index))});
    }
    return images;
}

std::string hardware_model() {
    std::array<char, 128> model{};
    // One byte less than the array is offered, so that a closing zero is left whatever the call
    // writes: at most 127 of 128 bytes.
    auto size = model.size() - 1;
    return ::sysctlbyname("hw.model", model.data(), &size, nullptr, 0) == 0 ? model.data() : "";
}

const char* curl_library_file() { return "/usr/lib/libcurl.4.dylib"; }

const char* archive_library_file() { return "/usr/lib/libarchive.2.dylib"; }

IoResult<Path> executable_path() {
    std::array<char, PATH_MAX> path{};
    auto size = static_cast<std::uint32_t>(path.size());
    // Non-zero means that the buffer is too small. The path given may still hold links or dots, so
    // it goes through real_path.
    if (_NSGetExecutablePath(path.data(), &size) != 0) return io_failure(ENAMETOOLONG);
    return real_path(path.data());
}

char** raw_environment() { return *_NSGetEnviron(); }

#else

WallTime modified_time(const struct stat& status) { return wall_time(status.st_mtim); }

IoResult<> full_sync(int descriptor) {
    if (retry_interrupted([&] { return ::fsync(descriptor); }) != 0) return io_failure();
    return {};
}

IoResult<> plain_sync(int descriptor) { return full_sync(descriptor); }

IoResult<Pipe> make_pipe() {
    std::array<int, 2> ends{};
    // Close-on-exec is set as the pipe is made, so a child that another thread starts meanwhile
    // cannot inherit the ends.
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) return io_failure();
    return Pipe{File(ends[0]), File(ends[1])};
}

short inherit_standard_streams_only(posix_spawn_file_actions_t& actions) {
    // Actions run in the order they were added. Were descriptors from 3 up closed before a dup2
    // from one of them, that dup2 would find nothing to copy.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    return 0;
}

bool has_output_in_flight(int socket) {
    // Unacknowledged, for TCP: on loopback the system may still be carrying what a write has handed it.
    int unacknowledged = 0;
    return ::ioctl(socket, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0;
}

std::vector<pid_t> child_processes() {
    // The line feeds on both sides make this match a whole line: parent 12 must not be found in
    // "PPid:\t123".
    const auto our_child = fmt::format("\nPPid:\t{}\n", ::getpid());
    std::vector<pid_t> children;
    for (const auto& folder : folder_items("/proc").value_or(std::vector<Path>())) {
        const auto pid = parse_integer<pid_t>(folder.filename().native());
        // Names that are no number, such as "sys", drop out at the parse. A process may end
        // between the listing and the read; its status then counts as empty text and it is passed
        // over.
        if (pid && contains(read_file(folder / "status").value_or(""), our_child)) children.push_back(*pid);
    }
    return children;
}

IoResult<> exchange_paths(const Path& a, const Path& b) {
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) return io_failure();
    return {};
}

std::vector<LoadedImage> loaded_images() {
    std::vector<LoadedImage> images;
    const auto add = [](dl_phdr_info* image, std::size_t /*size*/, void* list) {
        // dlpi_addr is the distance between the addresses in the file and those in memory, 0 for a
        // program linked at a fixed address. The macOS branch gives the address of the image's
        // header instead.
        static_cast<std::vector<LoadedImage>*>(list)->push_back({image->dlpi_name, image->dlpi_addr});
        return 0;
    };
    ::dl_iterate_phdr(add, &images);
    // The program itself comes first, and without a name.
    if (!images.empty()) images.front().file = executable_path().value_or("");
    return images;
}

std::string hardware_model() { return std::string(trim(read_file("/sys/class/dmi/id/product_name").value_or(""))); }

const char* curl_library_file() { return "libcurl.so.4"; }

const char* archive_library_file() { return "libarchive.so.13"; }

// The kernel keeps this link pointing at the running file, so resolving it is enough.
IoResult<Path> executable_path() { return real_path("/proc/self/exe"); }

char** raw_environment() { return environ; }

#endif

}  // namespace vendarilo
