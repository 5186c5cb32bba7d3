#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "base/file.hpp"
#include "base/guarded.hpp"

namespace vendarilo {

using Environment = std::map<std::string, std::string, std::less<>>;

Environment process_environment();

/// Makes a write to a closed pipe or socket an error instead of the end of the process. Every `main` calls it.
void ignore_broken_pipes();

enum class Stream { Null, Pipe, Inherit };

/// How to start a program: by its path and an argument list, never through a shell.
struct Command {
    Path program;
    std::vector<std::string> arguments;
    Environment environment = process_environment();
    Stream input = Stream::Null;

    /// Read as the standard input in place of `input`, from where the file stands.
    std::shared_ptr<const File> input_file;
    Stream output = Stream::Null;
    Stream errors = Stream::Null;

    /// Signals then reach whatever the child has started too.
    bool own_process_group = false;
};

struct ExitStatus {
    /// Nothing when a signal ended the process.
    std::optional<int> code;
    std::optional<int> signal;

    bool succeeded() const { return code == 0; }
};

/// A child process, killed and reaped when the object goes. Any thread may wait for it or end it, also while another
/// one is waiting or reading.
class Child {
public:
    static IoResult<std::unique_ptr<Child>> spawn(const Command& command);

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { end(); }

    pid_t pid() const { return pid_; }

    /// Our ends of the pipes; closed for a stream that is no pipe. They may be moved out.
    File& input() { return input_; }
    File& output() { return output_; }
    File& errors() { return errors_; }

    /// Nothing while it runs.
    std::optional<ExitStatus> try_wait();
    ExitStatus wait();

    /// Does nothing once the child is reaped, so it never hits a process that took over the id.
    void send_signal(int signal);

    /// Kills and reaps it.
    void end();

private:
    explicit Child(bool leads_group) : leads_group_(leads_group) {}

    pid_t pid_ = 0;
    bool leads_group_;
    File input_;
    File output_;
    File errors_;

    /// Set once the child is reaped.
    Guarded<std::optional<ExitStatus>> status_;
};

}  // namespace vendarilo
