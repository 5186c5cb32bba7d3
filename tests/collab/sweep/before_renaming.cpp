/*
 * Keeps one hook for the whole process: a BeforeRenaming object sets and clears it, and
 * `before_renaming` runs its event on the thread that is about to rename.
 */
#include "tests/collab/sweep/before_renaming.hpp"

#include "base/guarded.hpp"

namespace vendarilo::test {
namespace {

struct Hook {
    std::string folder;
    std::string ending;
    std::function<void()> event;
    bool happened = false;
};

Guarded<Hook>& present_hook() {
    static Guarded<Hook> hook;
    return hook;
}

}  // namespace

BeforeRenaming::BeforeRenaming(const Path& folder, std::string ending, std::function<void()> event) {
    present_hook().exchange({.folder = folder.native(), .ending = std::move(ending), .event = std::move(event)});
}

BeforeRenaming::~BeforeRenaming() { present_hook().exchange({}); }

bool BeforeRenaming::happened() const { return present_hook().lock()->happened; }

void before_renaming(std::string_view target) {
    std::function<void()> event;
    {
        const auto hook = present_hook().lock();
        if (!hook->event || hook->happened || !target.starts_with(hook->folder) || !target.ends_with(hook->ending)) {
            return;
        }
        // Marked before the event runs, so a matching rename made by the event itself, or by
        // another thread meanwhile, returns early and the event happens once.
        hook->happened = true;
        event = hook->event;
    }
    // Outside the lock: the event may rename files of its own.
    event();
}

}  // namespace vendarilo::test
