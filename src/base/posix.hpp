#pragma once

#include <string>

#include <spawn.h>
#include <sys/stat.h>

#include "base/file.hpp"
#include "base/time.hpp"

// The few places where macOS and Linux differ. No other file of the core asks which system it is on.
namespace vendarilo::posix {

/// The text as a system call wants it. One that holds a zero byte is refused: the call would act on its first half.
IoResult<const char*> c_string(const std::string& text);

WallTime modified_time(const struct stat& status);

IoResult<> full_sync(int descriptor);

struct Pipe {
    File read_end;
    File write_end;
};

IoResult<Pipe> make_pipe();

/// Keeps every descriptor but the standard three from a child. Call it after the other actions were added; it gives
/// the spawn flags that must be set too.
short inherit_standard_streams_only(posix_spawn_file_actions_t& actions);

/// The running program's file.
IoResult<Path> executable_path();

/// This process's variables as "NAME=value", ended by a null pointer.
char** environment();

}  // namespace vendarilo::posix
