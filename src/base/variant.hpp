#pragma once

#include <utility>
#include <variant>

namespace vendarilo {

/// The value as a variant that has all of its alternatives, and more.
template <class Wider, class... Alternatives>
Wider widened(std::variant<Alternatives...> value) {
    return std::visit([](auto& alternative) -> Wider { return std::move(alternative); }, value);
}

}  // namespace vendarilo
