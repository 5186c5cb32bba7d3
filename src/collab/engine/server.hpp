#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/child.hpp"
#include "base/json_document.hpp"
#include "base/line_reader.hpp"

// The two ways to speak with an engine process. Neither has a time limit: ending the child ends the call.
namespace vendarilo::collab::engine {

/// A command word, then its flags and values.
using Arguments = std::vector<std::string>;

/// A process in serve mode, which answers one line for each line. It is ended when the object goes.
class Server {
public:
    Server(Path program, std::shared_ptr<Child> child);
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server() { child_->end(); }

    const Path& program() const { return program_; }
    Child& child() const { return *child_; }

    /// The answer without its "id". After a failure the server is of no further use.
    Result<JsonDocument> call(const Arguments& arguments);

private:
    Result<std::string> exchange(const std::string& request);

    Path program_;
    std::shared_ptr<Child> child_;
    LineReader answers_;
    std::uint64_t last_id_ = 0;
};

/// All that a process started for one command prints, whatever its exit status.
Result<JsonDocument> answer_of(Child& child);

}  // namespace vendarilo::collab::engine
