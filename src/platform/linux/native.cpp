#include "platform/native.hpp"

#include "platform/linux/desktop.hpp"
#include "platform/linux/secret_service.hpp"

namespace vendarilo {

/// Here a link or a reopening comes as a second start, so there are no events.
NativePlatform native_platform(const Launch& launch, const NativeEvents& /*events*/) {
    const auto desktop = std::make_shared<LinuxDesktop>(launch.variable("HOME").value_or(""));
    return {std::make_shared<SecretServiceKeychain>(), desktop, desktop, desktop};
}

}  // namespace vendarilo
