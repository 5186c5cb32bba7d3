/*
 * Builds the shared state around the application and numbers the saves of each set.
 */
#include "collab/state/collab.hpp"

#include "host/folders.hpp"

namespace vendarilo::collab {

Collab::Collab(App& application) : app(application), live(application), engine(application) {}

// A key not seen before starts from 0, so its first save gets 1.
std::uint64_t Collab::note_save(const std::string& key) { return ++(*saves_.lock())[key]; }

bool Collab::is_latest_save(const std::string& key, std::uint64_t count) const {
    const auto saves = saves_.lock();
    const auto found = saves->find(key);
    // After counts 1 and 2, only 2 is the latest.
    return found != saves->end() && found->second == count;
}

Path scratch_dir(const App& app) { return data_dir(app) / "collab" / "tmp"; }

}  // namespace vendarilo::collab
