#pragma once

#include <functional>
#include <string>

#include "base/path.hpp"

namespace vendarilo::test {

/// While it lives, something happens just before the first rename below a folder whose target ends so: another program
/// at work at a chosen moment of a flow. One at a time.
class BeforeRenaming {
public:
    BeforeRenaming(const Path& folder, std::string ending, std::function<void()> event);
    BeforeRenaming(const BeforeRenaming&) = delete;
    BeforeRenaming& operator=(const BeforeRenaming&) = delete;
    ~BeforeRenaming();

    bool happened() const;
};

/// For the program's one wrapper of rename.
void before_renaming(std::string_view target);

}  // namespace vendarilo::test
