/*
 * Reaches a project's state and files through its held lock.
 */
#include "collab/state/held_project.hpp"

#include "collab/store/folder.hpp"

namespace vendarilo::collab {

Result<HeldState> HeldProject::state() const& { return HeldState(*this, TRY(load_state(folder_))); }

Result<> HeldProject::save_state(const State& state) const { return collab::save_state(folder_, state); }

HeldFile HeldProject::file(std::string_view relative) const& { return {*this, at(folder_, relative)}; }

// The file points to the held project, not to this state, so it may outlive the state.
HeldFile HeldState::set() const { return held_->file(state_.set_name); }

}  // namespace vendarilo::collab
