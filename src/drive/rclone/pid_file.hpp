#pragma once

#include <optional>

#include <sys/types.h>

#include "host/app.hpp"

// The drive program outlives an application that crashes. A file with its process id lets the next start find it.
// All of this is best effort.
namespace vendarilo::drive::rclone {

void write_pid_file(const App& app, pid_t pid);
void remove_pid_file(const App& app);

/// Ends the program that the file names, unless its id has passed to another program, and removes the file. False
/// when there was no such record, so that the last run left nothing behind, and when the file names `own`, the
/// program that this run has started.
bool end_leftover(App& app, std::optional<pid_t> own);

}  // namespace vendarilo::drive::rclone
