#pragma once

#include <string>

#include "base/child.hpp"

namespace vendarilo {

struct ProgramOutput {
    ExitStatus status;
    std::string output;
    std::string errors;
};

inline constexpr std::size_t default_output_limit = std::size_t{16} * 1024 * 1024;

/// Reads the child's piped streams to their ends and reaps it. A child that prints more than `limit` bytes on its
/// standard output is killed, and the call fails with EMSGSIZE; of its error output the first `limit` bytes are kept.
IoResult<ProgramOutput> collect_output(Child& child, std::size_t limit = default_output_limit);

/// Runs the program to its end with both output streams captured.
IoResult<ProgramOutput> run_program(Command command);

/// Runs the program to its end; true when it started and exited with 0.
bool runs_successfully(const Command& command);

}  // namespace vendarilo
