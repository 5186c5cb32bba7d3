#pragma once

#include <memory>
#include <optional>

#include "base/path.hpp"
#include "standins/service/service.hpp"

namespace vendarilo::standin {

/// The service's drive: WebDAV and the change feed, behind the service's sign-in. All accounts share it.
class Drive {
public:
    /// Adds the routes, which serve the files of `folder` for as long as the service lives.
    Drive(Service& service, const Path& folder);

    /// As another computer would: writes the file and names it in the feed.
    void put(const std::string& path, std::string_view bytes);

    /// As another computer would: deletes the file and names it in the feed.
    void remove(const std::string& path);

    /// How the drive words its refusals. Other servers leave out the reason phrase or the body.
    struct Wording {
        enum class Body { Empty, Text, Xml };

        bool reason_phrase = true;
        Body body = Body::Xml;

        bool operator==(const Wording&) const = default;
    };

    void set_wording(Wording wording);

    /// Every request is answered with 403.
    void set_blocked(bool blocked);

    /// Every request with this method, or of any method for "*", is answered with the status and its sentence. None
    /// ends it.
    void set_refusing(std::optional<int> status, std::string method = "*");

    /// Every upload is answered with 507.
    void set_storage_full(bool full);

    /// A larger upload is answered with 413.
    void set_largest_file(std::optional<std::size_t> bytes);

private:
    struct Store;

    std::shared_ptr<Store> store_;
};

}  // namespace vendarilo::standin
