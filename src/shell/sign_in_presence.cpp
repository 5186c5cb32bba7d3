/*
 * Keeps one reading and takes a new one when there is none, the account differs, or it is 60
 * seconds old.
 */
#include "shell/sign_in_presence.hpp"

#include "account/sign_in.hpp"

namespace vendarilo {
namespace {

constexpr Duration kept_for = 60s;

}  // namespace

bool SignInPresence::get(const std::optional<std::string>& account) {
    const auto now = app_.clock.now();
    if (!last_ || last_->account != account || now - last_->at >= kept_for) {
        last_ = Reading{account, counts_as_signed_in(app_, account), now};
    }
    return last_->signed_in;
}

}  // namespace vendarilo
