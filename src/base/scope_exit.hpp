#pragma once

#include <utility>

namespace vendarilo {

/// Runs a clean-up on every way out of a scope, unless it was dismissed first.
template <class CleanUp>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(CleanUp clean_up) : clean_up_(std::move(clean_up)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    ~ScopeExit() {
        if (armed_) clean_up_();
    }

    void dismiss() { armed_ = false; }

private:
    CleanUp clean_up_;
    bool armed_ = true;
};

}  // namespace vendarilo
