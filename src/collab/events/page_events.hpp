#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/app.hpp"

// What background work tells the page. Any thread may call these.
namespace vendarilo::collab::events {

/// "collab://progress". Steps that count nothing send 0 of 0.
void emit_progress(App& app, const std::string& project_id, std::string_view step, std::uint64_t done = 0,
                   std::uint64_t total = 0);

/// "collab://progress" for the step "download", which also counts bytes.
void emit_download(App& app, const std::string& project_id, std::uint64_t done, std::uint64_t total,
                   std::uint64_t bytes_done, std::uint64_t bytes_total);

/// "collab://error": a failure that no command is waiting for.
void emit_error(App& app, const std::optional<std::string>& project_id, std::string_view code,
                std::string_view message);

}  // namespace vendarilo::collab::events
