#pragma once

#include <optional>
#include <string>
#include <string_view>

// The answers of the server that the drive program copies into its log.
namespace vendarilo::drive::rclone {

/// An error line that ends with the status of a refused request: "...: {status}", and its reason phrase after a space
/// when the server sent one. The server's own sentence, when its answer had a body, stands before the status, at times
/// with a code name between the two.
struct Refusal {
    int status = 0;

    /// The rest of the line, up to the status.
    std::string_view before;
};

std::optional<Refusal> refusal_in(std::string_view line);

/// The server's sentence that begins with `opening`, without a code name after it.
std::optional<std::string> server_sentence(const Refusal& refusal, std::string_view opening);

}  // namespace vendarilo::drive::rclone
