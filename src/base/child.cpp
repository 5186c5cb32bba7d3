/*
 * Starts programs with posix_spawn, connects their standard streams, and signals and reaps them.
 * `Child::spawn` collects the streams in a `Spawner`, starts the process, and lets the `Spawner`
 * go, which closes our copies of the child's pipe ends. From then on `status_` is the shared
 * state: reaping and signalling both happen under its lock, so the process id stays the child's
 * own for as long as it is used to signal.
 */
#include "base/child.hpp"

#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/posix.hpp"

namespace vendarilo {
namespace {

/// The settings of one posix_spawn call, and the child's ends of its pipes until that call is made.
class Spawner {
public:
    Spawner() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
    }

    Spawner(const Spawner&) = delete;
    Spawner& operator=(const Spawner&) = delete;

    ~Spawner() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }

    void read_from(const File& file) { posix_spawn_file_actions_adddup2(&actions_, file.descriptor(), STDIN_FILENO); }

    /// Gives our end when the stream is a pipe.
    IoResult<File> connect(int standard_stream, Stream stream) {
        if (stream == Stream::Null) {
            posix_spawn_file_actions_addopen(&actions_, standard_stream, "/dev/null", O_RDWR, 0);
        } else if (stream == Stream::Inherit) {
            // Duplicating a descriptor onto itself keeps its number but drops its close-on-exec
            // mark, so that the child keeps the stream.
            posix_spawn_file_actions_adddup2(&actions_, standard_stream, standard_stream);
        } else {
            auto [ours, theirs] = TRY(make_pipe());
            // The pair comes with the reading end first, which is ours for output and errors. For
            // the standard input we write, so the ends change places.
            if (standard_stream == STDIN_FILENO) std::swap(ours, theirs);
            posix_spawn_file_actions_adddup2(&actions_, theirs.descriptor(), standard_stream);
            // The file action holds just a descriptor number, so the child's end must stay open
            // until posix_spawn has run. It has to close afterwards, or a reader on our side would
            // never see the end of the output.
            child_ends_.push_back(std::move(theirs));
            return std::move(ours);
        }
        return File();
    }

    IoResult<pid_t> start(const Command& command) {
        std::vector<std::string> words{command.program.native()};
        words.insert(words.end(), command.arguments.begin(), command.arguments.end());
        std::vector<std::string> variables;
        for (const auto& [name, value] : command.environment) variables.push_back(fmt::format("{}={}", name, value));
        // Both lists point into `words` and `variables`, which must therefore stay alive and
        // unchanged until posix_spawn returns.
        const auto argv = TRY(c_list(words));
        const auto envp = TRY(c_list(variables));

        // The group attribute keeps its default of 0, which makes the child the leader of a new
        // group whose id is its own pid. `send_signal` relies on that when it negates the pid.
        const int flags = inherit_standard_streams_only(actions_) | reset_signals() |
                          (command.own_process_group ? POSIX_SPAWN_SETPGROUP : 0);
        posix_spawnattr_setflags(&attributes_, static_cast<short>(flags));

        pid_t pid = 0;
        // posix_spawn returns the error number instead of setting errno.
        const int error = posix_spawn(&pid, argv.front(), &actions_, &attributes_, argv.data(), envp.data());
        if (error != 0) return io_failure(error);
        return pid;
    }

private:
    static IoResult<std::vector<char*>> c_list(const std::vector<std::string>& texts) {
        std::vector<char*> list;
        list.reserve(texts.size() + 1);
        for (const auto& text : texts) list.push_back(const_cast<char*>(TRY(c_string(text))));
        list.push_back(nullptr);
        return list;
    }

    /// A child would otherwise inherit that we ignore SIGPIPE, and whatever this thread blocks.
    int reset_signals() {
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes_, &signals);
        // The same set serves twice: empty as the mask, so that nothing is blocked, and then with
        // SIGPIPE as the signals that return to their default action.
        sigaddset(&signals, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes_, &signals);
        return POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    }

    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    std::vector<File> child_ends_;
};

ExitStatus exit_status(int status) {
    if (WIFEXITED(status)) return {.code = WEXITSTATUS(status)};
    // waitpid is called without the options that report stopped or continued children, so a child
    // that did not exit was ended by a signal.
    return {.signal = WTERMSIG(status)};
}

}  // namespace

Environment process_environment() {
    Environment variables;
    for (char** entry = raw_environment(); *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        // Splits at the first equals sign: `A=b=c` gives the name `A` and the value `b=c`. An
        // entry without one is skipped, and of two entries with the same name the first stays.
        if (const auto equals = text.find('='); equals != std::string_view::npos) {
            variables.emplace(text.substr(0, equals), text.substr(equals + 1));
        }
    }
    return variables;
}

void ignore_broken_pipes() { std::ignore = std::signal(SIGPIPE, SIG_IGN); }

IoResult<std::unique_ptr<Child>> Child::spawn(const Command& command) {
    // Made before anything can fail: when a later step returns early, the destructor finds a pid
    // of 0 and does nothing.
    std::unique_ptr<Child> child(new Child(command.own_process_group));
    Spawner spawner;
    if (command.input_file) {
        spawner.read_from(*command.input_file);
    } else {
        child->input_ = TRY(spawner.connect(STDIN_FILENO, command.input));
    }
    child->output_ = TRY(spawner.connect(STDOUT_FILENO, command.output));
    child->errors_ = TRY(spawner.connect(STDERR_FILENO, command.errors));
    child->pid_ = TRY(spawner.start(command));
    return child;
}

std::optional<ExitStatus> Child::try_wait() {
    const auto status = status_.lock();
    if (!*status) {
        int raw = 0;
        const auto reaped = retry_interrupted([&] { return ::waitpid(pid_, &raw, WNOHANG); });
        // 0 means that the child still runs. An error from waitpid is stored as a status with
        // neither code nor signal, which does not count as success and lets `wait` return instead
        // of looping for ever.
        if (reaped != 0) *status = reaped == pid_ ? exit_status(raw) : ExitStatus{};
    }
    return *status;
}

// Several threads may wait at once. When another one reaps the child first, waitid fails
// immediately and the next round finds the stored status.
ExitStatus Child::wait() {
    while (true) {
        if (const auto status = try_wait()) return *status;
        // Waits without reaping and without the lock, so that another thread can still send a signal safely.
        siginfo_t info{};
        ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
    }
}

void Child::send_signal(int signal) {
    const auto status = status_.lock();
    // The lock is held across the kill, so no other thread can reap the child between the check
    // and the signal. A negative pid addresses the whole group.
    if (!*status) ::kill(leads_group_ ? -pid_ : pid_, signal);
}

void Child::end() {
    // No process was started. Going on would call kill with 0, which signals our own process
    // group.
    if (pid_ == 0) return;
    send_signal(SIGKILL);
    wait();
}

}  // namespace vendarilo
