#pragma once

#include <functional>
#include <string>

#include "base/path.hpp"
#include "standins/service/service.hpp"

namespace vendarilo::test {

enum class Ending {
    /// The process is killed: what it wrote stays, since the system still holds it.
    Kill,
    /// The computer loses power as well. In the folders where the application keeps its work, a name lasts only when
    /// a flush of its folder followed it, and a file's content only when a flush of the file followed its last
    /// change: names made since are gone, names changed or removed since come back, and content is lost.
    PowerCut,
};

/// Runs `work` in a forked child and ends that child abruptly at its `nth` moment, counting just before and just
/// after each rename below `folder`, and each request once the service has received it (the request still takes
/// effect, and its answer finds nobody). Gives what the child was doing then; empty when the work ended first.
std::string end_suddenly(standin::Service& service, const Path& folder, int nth, Ending ending,
                         const std::function<void()>& work);

}  // namespace vendarilo::test
