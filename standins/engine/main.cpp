/*
 * Runs engine commands and prints each answer as one line of JSON. With the single argument
 * "serve" it answers requests from standard input until that ends; other arguments are themselves
 * one command.
 */
#include <iostream>

#include "base/child.hpp"
#include "base/crash.hpp"
#include "base/json_record.hpp"
#include "standins/engine/commands.hpp"

namespace vendarilo::standin {
namespace {

using Arguments = std::vector<std::string>;

// The flush hands over the answer at once. Without it a client that waits for an answer before its
// next request could wait forever on a buffered one.
void print(const Json& answer) { std::cout << json_text(answer) << '\n' << std::flush; }

void serve(const EngineControl& computer) {
    for (std::string line; std::getline(std::cin, line);) {
        // A line that does not parse becomes null and the loop goes on.
        const auto request = parse_json(line).value_or(nullptr);
        auto answer = answer_command(computer, from_json<Arguments>(member(request, "args")).value_or(Arguments()));
        answer["id"] = member(request, "id");
        print(answer);
    }
}

void run(const Arguments& arguments) {
    const EngineControl computer(process_environment()["HOME"]);
    if (arguments == Arguments{"serve"}) {
        serve(computer);
    } else {
        print(answer_command(computer, arguments));
    }
}

}  // namespace
}  // namespace vendarilo::standin

int main(int argc, char** argv) {
    vendarilo::ignore_broken_pipes();
    return vendarilo::run_catching("the stand-in engine", [&] { vendarilo::standin::run({argv + 1, argv + argc}); })
               ? 0
               : 1;
}
