#pragma once

#include <memory>

#include "host/desktop.hpp"
#include "host/keychain.hpp"
#include "host/launch.hpp"

namespace vendarilo {

/// The part of the platform that Qt does not cover. One object may play several roles.
struct NativePlatform {
    std::shared_ptr<Keychain> keychain;
    std::shared_ptr<Workspace> workspace;
    std::shared_ptr<Input> input;
    std::shared_ptr<Accessibility> accessibility;
};

/// Each system's folder defines it. It is called on the main thread, once Qt's application object exists.
NativePlatform native_platform(const Launch& launch);

}  // namespace vendarilo
