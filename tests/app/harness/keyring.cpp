/*
 * Gives a test session its own D-Bus message bus with gnome-keyring on it, and reaches the secrets
 * there through secret-tool and dbus-send. The bus has to come first, with its address in the
 * session's environment, because the keyring and both tools find it there. The constructor returns
 * only when the keyring answers, so the other methods need no waiting of their own.
 */
#include "tests/app/harness/keyring.hpp"

#include "base/socket.hpp"
#include "tests/support/build_folders.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {

Keyring::Keyring(Session& session) : session_(session) {
    const auto socket = session.scratch / "bus";
    const auto address = "unix:path=" + socket.string();
    const auto configuration = source_folder() / "standins/desktop/session-bus.conf";
    session.environment["DBUS_SESSION_BUS_ADDRESS"] = address;
    session.start("dbus-daemon", {"--nofork", "--config-file=" + configuration.string(), "--address=" + address});
    // A connection that succeeds proves more than the socket's file would: the bus is already
    // listening.
    if (!eventually([&] { return connect_to_path(socket).has_value(); })) abandon(session.log_of("dbus-daemon"));

    session.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"}, "password");
    // The daemon reads the password from its standard input. ReadAlias names a path under
    // /collection/ only once there is a default collection, so this waits for more than the
    // daemon's presence on the bus.
    if (!eventually([&] { return contains(call("ReadAlias", "string:default").output, "/collection/"); })) {
        abandon(session.log_of("gnome-keyring-daemon"));
    }
}

std::optional<std::string> Keyring::token_of(const std::string& email) const {
    // The attributes must be the same as in store. A failure of secret-tool for another reason
    // than a missing item also gives nullopt.
    const auto found = session_.run("secret-tool", {"lookup", "service", "Vendarilo", "account", email});
    if (!found.status.succeeded()) return std::nullopt;
    return found.output;
}

void Keyring::store(const std::string& email, const std::string& token) const {
    auto& tool =
        session_.start("secret-tool", {"store", "--label=Test", "service", "Vendarilo", "account", email}, token);
    // Waits for the tool to end, so that the item can be looked up as soon as store returns.
    if (!tool.wait().succeeded()) abandon(session_.log_of("secret-tool"));
}

void Keyring::lock() const {
    const auto locked = call("Lock", "array:objpath:/org/freedesktop/secrets/collection/login");
    if (!locked.status.succeeded()) abandon(locked.errors);
}

// The argument is in dbus-send's own notation of type and value, such as "string:default".
ProgramOutput Keyring::call(const std::string& method, const std::string& argument) const {
    return session_.run("dbus-send",
                        {"--session", "--print-reply", "--dest=org.freedesktop.secrets", "/org/freedesktop/secrets",
                         "org.freedesktop.Secret.Service." + method, argument});
}

}  // namespace vendarilo::test
