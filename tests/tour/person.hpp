#pragma once

#include "standins/live/live.hpp"
#include "tests/app/harness/real_computer.hpp"

namespace vendarilo::test {

/// Somebody at a computer of their own, with the application and a stand-in Live on it.
class Person : public RealComputer {
public:
    Person(standin::Service& service, std::string name) : RealComputer(service), name(std::move(name)) {}

    const std::string name;
    const std::string email = ascii_lower(name) + "@example.com";
    standin::Live live{{.home = home(), .port = live_link_port()}};

    /// By the pages' own links.
    void go_to_settings() const;
    void go_to_project(const std::string& project_name) const;

    void record(std::string_view track, std::string notes);

    /// Waits until Live has a set with these tracks open: "Bass: C G, Drums: four".
    void await_in_live(const std::string& tracks, std::source_location where = std::source_location::current()) const;
};

}  // namespace vendarilo::test
