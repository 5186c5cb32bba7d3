/*
 * Keys and signatures come from running the minisign program on files in the object's own
 * temporary folder, and are read back from there.
 */
#include "tests/support/signing_key.hpp"

#include "base/digest.hpp"
#include "base/run_program.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {
namespace {

void minisign(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "minisign");
    const auto ran = must(run_program({.program = "/usr/bin/env", .arguments = std::move(arguments)}));
    if (!ran.status.succeeded()) abandon("minisign failed: " + ran.errors);
}

}  // namespace

// `-W` makes a key without a password, so signing never stops to ask for one.
SigningKey::SigningKey() { minisign({"-G", "-W", "-p", folder_ / "public", "-s", folder_ / "secret"}); }

std::string SigningKey::update_key() const { return base64(content_of(folder_ / "public")); }

std::string SigningKey::sign(std::string_view data, const std::string& trusted_comment, Form form) const {
    // Each signing reuses the same data file, so calls on one key must not overlap.
    put_file(folder_ / "data", data);
    minisign(
        {form == Form::Legacy ? "-Sl" : "-S", "-s", folder_ / "secret", "-t", trusted_comment, "-m", folder_ / "data"});
    return content_of(folder_ / "data.minisig");
}

}  // namespace vendarilo::test
