/*
 * Makes the port and password that a new drive program is started with, and later sends it
 * commands as JSON over HTTP, signed in with the same pair.
 */
#include "drive/rclone/remote_control.hpp"

#include "account/sign_in.hpp"
#include "base/digest.hpp"
#include "base/http.hpp"
#include "base/socket.hpp"

namespace vendarilo::drive::rclone {
namespace {

/// 48 characters of URL-safe Base64.
Result<std::string> random_password() {
    // 36 bytes make twelve groups of three, each giving four characters, so no "=" padding is left
    // at the end.
    const auto secret = random_bytes(36);
    if (!secret) return fail("the system has no entropy to give");
    return replace_all(replace_all(base64(*secret), "+", "-"), "/", "_");
}

}  // namespace

Result<Rc> Rc::make() {
    const auto port = TRY(free_port());
    return Rc{port, TRY(random_password())};
}

Result<> Rc::call(Clock& clock, std::string_view path, const Json& body) const {
    const HttpRequest request{
        .method = "POST",
        .url = fmt::format("http://127.0.0.1:{}/{}", port, path),
        .headers = {{"Authorization", basic_auth(user, password)}, {"Content-Type", "application/json"}},
        .body = json_text(body)};
    const auto answer = HttpClient(clock, {.total = 5s}).send(request);
    if (!answer) return fail("rc {} could not connect", path);
    // An answer below 400 counts as success, and its body is not looked at.
    if (answer->status >= 400) return fail("rc {} answered {}", path, answer->status);
    return {};
}

}  // namespace vendarilo::drive::rclone
