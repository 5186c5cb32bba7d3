#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "overlay/source.hpp"

namespace vendarilo::overlay {

/// One Live process, read through Accessibility.
class Ax final : public TreeSource {
public:
    /// Null when the system has no element for the process.
    static std::unique_ptr<Ax> of_process(Accessibility& accessibility, std::int32_t process_id);

    Ax(AxHandle application, std::int32_t process_id);

    std::int32_t process_id() const { return process_id_; }

    /// Null when Live has none or does not answer.
    AxHandle main_window() const;

    std::vector<RawNode> read(const AxElement& element) const override;
    std::optional<Rect> rect(const AxElement& element) const override;

private:
    AxHandle application_;
    std::int32_t process_id_;
    std::shared_ptr<const AxNames> child_attributes_;
    std::shared_ptr<const AxNames> frame_attributes_;
};

}  // namespace vendarilo::overlay
