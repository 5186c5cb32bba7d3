#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/path.hpp"
#include "base/result.hpp"

namespace vendarilo::standin {

/// Steers the stand-in engine of one computer, through files in ".stand-ins" under that computer's HOME. A change
/// holds from the engine's next command on, also for a process that is already serving.
class EngineControl {
public:
    explicit EngineControl(const Path& home) : folder_(home / ".stand-ins") {}

    /// What the computer lacks. It has every other plug-in and Pack.
    Result<> set_missing_plugins(const std::vector<std::string>& names) const;
    Result<> set_missing_packs(const std::vector<std::string>& names) const;
    std::vector<std::string> missing_plugins() const;
    std::vector<std::string> missing_packs() const;

    /// Forgets the calls and faults so far, and has the engine note every call from now on.
    Result<> watch() const;

    /// The command words since `watch`, without the greetings.
    std::vector<std::string> calls() const;

    /// Like `watch`, and the engine answers an error to the call with that number, counted from 1.
    Result<> fail_call(std::size_t number) const;

    /// Like `watch`, and the engine answers an error to every call of that command.
    Result<> fail_command(const std::string& command) const;

    /// The engine's side: notes the call, and fails when it was told to.
    Result<> admit(const std::string& command) const;

private:
    Path folder_;
};

}  // namespace vendarilo::standin
