#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>

#include "base/file.hpp"
#include "base/time.hpp"

// The few places where macOS and Linux differ. No other file of the core asks which system it is on.
namespace vendarilo {

/// The text as a system call wants it. One that holds a zero byte is refused: the call would act on its first half.
IoResult<const char*> c_string(const std::string& text);

WallTime modified_time(const struct stat& status);

IoResult<> full_sync(int descriptor);

/// Hands the file's content to the disk, which on a Mac may keep it in its own cache until the next full sync of any
/// file: many files are made to last by this for each and one full sync at the end.
IoResult<> plain_sync(int descriptor);

struct Pipe {
    File read_end;
    File write_end;
};

IoResult<Pipe> make_pipe();

/// Keeps every descriptor but the standard three from a child. Call it after the other actions were added; it gives
/// the spawn flags that must be set too.
short inherit_standard_streams_only(posix_spawn_file_actions_t& actions);

/// Whether bytes written to this socket have yet to reach the other end. False for a pipe: its writes arrive at once.
bool has_output_in_flight(int socket);

/// The children of this process, whichever thread started them.
std::vector<pid_t> child_processes();

/// Swaps two items in one step: at no moment is either path missing.
IoResult<> exchange_paths(const Path& a, const Path& b);

/// The program and the libraries that are loaded into this process.
struct LoadedImage {
    Path file;
    std::uintptr_t address = 0;
};

std::vector<LoadedImage> loaded_images();

/// The maker's name for this kind of computer, such as "Mac14,2"; empty when it is not known.
std::string hardware_model();

/// Where the system keeps libcurl and libarchive, for opening them.
const char* curl_library_file();
const char* archive_library_file();

/// The running program's file.
IoResult<Path> executable_path();

/// This process's variables as "NAME=value", ended by a null pointer.
char** raw_environment();

}  // namespace vendarilo
