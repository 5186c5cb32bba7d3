#pragma once

#include "drive/listener.hpp"

namespace vendarilo {

struct Shell;

/// Carries the drive's news to the tray, the main window and the stored sign-in.
class DriveEvents final : public drive::DriveListener {
public:
    explicit DriveEvents(Shell& shell) : shell_(shell) {}

    void state_changed() override;
    void set_limit_notice(std::optional<std::string> notice) override;
    void sign_in_rejected(std::uint64_t generation, const std::optional<std::string>& token) override;
    void open_app() override;
    void open_setup() override;

private:
    Shell& shell_;
};

}  // namespace vendarilo
