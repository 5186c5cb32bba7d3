/*
 * Starts child programs and gathers what they print. run_program has both streams piped and leaves
 * the child to collect_output, which polls the two pipes together until both have ended: read one
 * after the other, a child could block on the full one while we wait for the other.
 */
#include "base/run_program.hpp"

#include <array>

#include <poll.h>

#include "base/scope_exit.hpp"

namespace vendarilo {
namespace {

/// Appends what the pipe holds now, and closes the pipe at its end.
IoResult<> drain(File& pipe, std::string& text) {
    std::array<char, 16384> buffer{};
    const auto chunk = TRY(pipe.read(buffer));
    if (chunk.empty()) pipe = File();
    text += chunk;
    return {};
}

}  // namespace

IoResult<ProgramOutput> collect_output(Child& child, std::size_t limit) {
    // Runs after a successful wait too, so end has to accept a child that was already reaped.
    const ScopeExit reap([&] { child.end(); });
    ProgramOutput collected;
    while (child.output().is_open() || child.errors().is_open()) {
        std::array<pollfd, 2> pipes{
            {{child.output().descriptor(), POLLIN, 0}, {child.errors().descriptor(), POLLIN, 0}}};
        if (retry_interrupted([&] { return ::poll(pipes.data(), 2, -1); }) < 0) return io_failure();
        // Tests for more than POLLIN, because a hang-up can come without data; the read then finds
        // the end and closes the pipe.
        if (pipes[0].revents != 0) TRY(drain(child.output(), collected.output));
        if (pipes[1].revents != 0) TRY(drain(child.errors(), collected.errors));

        if (collected.output.size() > limit) return io_failure(EMSGSIZE);
        // Cut, but still read on, so that the child does not block on a full pipe.
        if (collected.errors.size() > limit) collected.errors.resize(limit);
    }
    collected.status = child.wait();
    return collected;
}

IoResult<ProgramOutput> run_program(Command command) {
    command.output = Stream::Pipe;
    command.errors = Stream::Pipe;
    const auto child = TRY(Child::spawn(command));
    return collect_output(*child);
}

bool runs_successfully(const Command& command) {
    const auto child = Child::spawn(command);
    return child && (*child)->wait().succeeded();
}

}  // namespace vendarilo
