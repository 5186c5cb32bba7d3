#pragma once

#include <memory>

#include "host/desktop.hpp"
#include "host/keychain.hpp"

// The interfaces of host/ as macOS answers them.
namespace vendarilo::mac {

std::shared_ptr<Keychain> make_keychain();
std::shared_ptr<Workspace> make_workspace();
std::shared_ptr<Input> make_input();
std::shared_ptr<Accessibility> make_accessibility();

}  // namespace vendarilo::mac
